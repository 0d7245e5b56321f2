#include "win/FileType.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringList>

#include <sys/stat.h>

#include <cctype>

namespace win {

namespace {

// Longer tails after the last dot are part of the name ("Notes. Final").
constexpr int longestExtension = 10;

QMimeDatabase& mimeDatabase()
{
    static QMimeDatabase database;
    return database;
}

std::string toStd(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return !text.isEmpty();
}

// "delp-3.2.2": the digits after the last dot end a version number.
bool endsInVersion(const QString& name, int dot)
{
    return dot > 0 && name[dot - 1].isDigit() && allDigits(name.mid(dot + 1));
}

// The extension that names a type: after the last dot, but not the dot of a
// hidden name, nor a trailing dot, nor a version's last digits, nor a tail
// too long or with spaces to be one.
QString extensionOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1 || endsInVersion(name, dot))
        return QString();
    QString extension = name.mid(dot + 1);
    if (extension.size() > longestExtension || extension.contains(QLatin1Char(' ')))
        return QString();
    return extension;
}

// A glob that only says "ends in a number" ("*.[1-9]", manual pages).
bool isNumberGlob(const QString& glob)
{
    static const QRegularExpression number(QStringLiteral("^\\*\\.[0-9\\[\\]-]+$"));
    return number.match(glob).hasMatch();
}

// Whether a type the database matched to a versioned name rests on more
// than the version's last digits.
bool matchesBeyondVersion(const QMimeType& type, const QString& name)
{
    for (const QString& glob : type.globPatterns()) {
        if (isNumberGlob(glob))
            continue;
        QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(glob),
                                   QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(name).hasMatch())
            return true;
    }
    return false;
}

QMimeType knownType(const QString& name)
{
    QMimeType type = mimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QMimeType();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (endsInVersion(name, dot) && !matchesBeyondVersion(type, name))
        return QMimeType();
    return type;
}

bool isMinorWord(const std::string& word)
{
    static const char* const minor[] = {"a", "an", "and", "as", "at", "by", "for", "in", "of", "on", "or", "the", "to", "with"};
    for (const char* m : minor)
        if (word == m)
            return true;
    return false;
}

}  // namespace

FileType FileType::of(const std::string& name, bool isFolder, unsigned mode)
{
    FileType type;
    if (isFolder) {
        type.m_kind = Kind::Folder;
        type.m_key = "inode/directory";
        return type;
    }
    // A name that is not UTF-8 is converted lossily for the lookup only.
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (QMimeType known = knownType(text); known.isValid()) {
        type.m_kind = Kind::Known;
        type.m_mimeName = toStd(known.name());
        type.m_key = type.m_mimeName;
    } else if (QString extension = extensionOf(text); !extension.isEmpty()) {
        type.m_kind = Kind::Extension;
        type.m_extension = toStd(extension.toUpper());
        type.m_key = "." + type.m_extension;
    } else if (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) {
        type.m_kind = Kind::Program;
        type.m_key = "program";
    } else {
        type.m_kind = Kind::Plain;
        type.m_key = "file";
    }
    return type;
}

std::string FileType::description() const
{
    switch (m_kind) {
    case Kind::Folder: return "File Folder";
    case Kind::Known: {
        QMimeType type = mimeDatabase().mimeTypeForName(QString::fromStdString(m_mimeName));
        return titleCase(toStd(type.comment()));
    }
    case Kind::Extension: return m_extension + " File";
    case Kind::Program: return "Program";
    case Kind::Plain: break;
    }
    return "File";
}

std::vector<std::string> FileType::iconNames() const
{
    switch (m_kind) {
    case Kind::Folder: return {"folder", "inode-directory"};
    case Kind::Known: {
        QMimeType type = mimeDatabase().mimeTypeForName(QString::fromStdString(m_mimeName));
        return {toStd(type.iconName()), toStd(type.genericIconName()), "text-x-generic"};
    }
    case Kind::Program: return {"application-x-executable", "application-x-generic"};
    case Kind::Extension:
    case Kind::Plain: break;
    }
    return {"application-x-generic", "text-x-generic"};
}

std::string FileType::titleCase(const std::string& text)
{
    std::string result = text;
    bool wordStart = true;
    bool first = true;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(result[i]);
        if (c == ' ' || c == '(') {
            wordStart = true;
            continue;
        }
        if (wordStart) {
            std::size_t end = result.find_first_of(" )", i);
            std::string word = result.substr(i, end == std::string::npos ? std::string::npos : end - i);
            if (first || !isMinorWord(word))
                result[i] = char(std::toupper(c));
            first = false;
        }
        wordStart = false;
    }
    return result;
}

}  // namespace win
