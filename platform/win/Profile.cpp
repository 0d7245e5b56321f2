#include "win/Profile.h"

#include "win/Win32.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

namespace {

// The one settings file of the process, opened on first use. A file that
// QSettings cannot fully parse still yields the entries it could read, and
// the next write replaces it with a well-formed one.
struct ProfileStore {
    std::mutex mutex;
    QString path;                        // empty until a location is chosen
    std::unique_ptr<QSettings> settings; // null until first use
};

ProfileStore& store()
{
    static ProfileStore instance;
    return instance;
}

QString configFolder()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder;
}

// A key or application name as one path component.
QString pathComponent(const std::string& name)
{
    QString text = QFile::decodeName(QByteArray::fromStdString(name));
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    return text;
}

QString locationFor(const std::string& registryKey, const std::string& appName)
{
    QString path = configFolder() + QLatin1Char('/');
    if (!registryKey.empty())
        path += pathComponent(registryKey) + QLatin1Char('/');
    return path + pathComponent(appName) + QStringLiteral(".conf");
}

bool isExactUtf8(const QByteArray& bytes) { return QString::fromUtf8(bytes).toUtf8() == bytes; }

// QSettings reads '/' and '\' in a key as group separators, so names escape
// them (and '%', the escape itself); names that are not UTF-8 escape every
// byte above 0x7F so that no byte is lost.
QString encodeName(const std::string& name)
{
    QByteArray bytes = QByteArray::fromStdString(name);
    bool escapeHigh = !isExactUtf8(bytes);
    QByteArray out;
    for (char c : bytes) {
        auto u = static_cast<unsigned char>(c);
        if (c == '%' || c == '/' || c == '\\' || (escapeHigh && u >= 0x80))
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return QString::fromUtf8(out);
}

std::string decodeName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    return QByteArray::fromPercentEncoding(bytes).toStdString();
}

QString keyFor(const std::string& section, const std::string& entry)
{
    return encodeName(section) + QLatin1Char('/') + encodeName(entry);
}

// Exact bytes of a stored value; IniFormat reads an unquoted "a, b" as a list.
std::string valueBytes(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

QSettings& openStore(ProfileStore& s)
{
    if (!s.settings) {
        if (s.path.isEmpty())
            s.path = locationFor({}, QCoreApplication::applicationName().toStdString());
        s.settings = std::make_unique<QSettings>(s.path, QSettings::IniFormat);
        // A write replaces the file whole or not at all: a process that
        // ends mid-write leaves the old file, never half a new one.
        s.settings->setAtomicSyncRequired(true);
    }
    return *s.settings;
}

std::optional<std::string> readValue(const std::string& section, const std::string& entry)
{
    if (section.empty() || entry.empty())
        return std::nullopt;
    ProfileStore& s = store();
    std::lock_guard lock(s.mutex);
    QVariant value = openStore(s).value(keyFor(section, entry));
    if (!value.isValid())
        return std::nullopt;
    return valueBytes(value);
}

bool canWrite(QSettings& settings) { return settings.isWritable() && settings.status() != QSettings::AccessError; }

DWORD copyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    DWORD n = std::min<DWORD>(DWORD(text.size()), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// Names as a list of '\0'-terminated strings closed by another '\0',
// truncated to the buffer as the classic call does.
DWORD copyNameList(const QStringList& names, LPSTR buffer, DWORD size)
{
    if (!buffer || size < 2) {
        if (buffer && size == 1)
            buffer[0] = '\0';
        return 0;
    }
    std::string list;
    for (const QString& name : names) {
        list += decodeName(name);
        list += '\0';
    }
    DWORD n = std::min<DWORD>(DWORD(list.size()), size - 2);
    std::memcpy(buffer, list.data(), n);
    buffer[n] = '\0';
    buffer[n + 1] = '\0';
    return n;
}

// The folder that holds the file, locked exclusively for one update. The
// file itself cannot carry the lock: each write replaces it by a rename.
// The wait blocks: a holder keeps the lock only for one write, and the
// kernel queues the waiters, where polling let a busy writer starve the
// others until they gave up and wrote unlocked, losing updates. -1 when
// the folder cannot be opened or locked at all.
int lockFolder(const QString& folder)
{
    QDir().mkpath(folder);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    return fd;
}

// QSettings takes a file of unchanged size and modification time (to the
// millisecond) for unchanged, and would not read it again. So before the
// update lock goes, the clock that stamps files passes this write's stamp:
// the next writer's stamp is a later one.
void waitPastModificationTime(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    const auto milliseconds = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (milliseconds(now) > milliseconds(info.st_mtim))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

namespace win {

void setProfileLocation(const std::string& registryKey, const std::string& appName)
{
    ProfileStore& s = store();
    std::lock_guard lock(s.mutex);
    QString path = locationFor(registryKey, appName);
    if (path == s.path && s.settings)
        return;
    s.settings.reset();  // writes what is pending to the previous file
    s.path = path;
}

std::string profilePath()
{
    ProfileStore& s = store();
    std::lock_guard lock(s.mutex);
    openStore(s);
    return QFile::encodeName(s.path).toStdString();
}

std::string getProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue)
{
    return readValue(section, entry).value_or(defaultValue);
}

int getProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    std::optional<std::string> stored = readValue(section, entry);
    if (!stored)
        return defaultValue;
    const std::string& text = *stored;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 0xFFFFFFFFLL);
    return int(negative ? -value : value);
}

bool writeProfileString(const std::string& section, const char* entry, const char* value)
{
    if (section.empty() || (entry && !*entry))
        return false;
    ProfileStore& s = store();
    std::lock_guard lock(s.mutex);
    QSettings& settings = openStore(s);
    if (!canWrite(settings))
        return false;
    if (!entry) {
        settings.remove(encodeName(section));
        return true;
    }
    QString key = keyFor(section, entry);
    if (!value) {
        settings.remove(key);
        return true;
    }
    QByteArray bytes(value);
    if (isExactUtf8(bytes))
        settings.setValue(key, QString::fromUtf8(bytes));
    else
        settings.setValue(key, bytes);
    return true;
}

bool writeProfileInt(const std::string& section, const std::string& entry, int value)
{
    return writeProfileString(section, entry.c_str(), std::to_string(value).c_str());
}

bool flushProfile()
{
    ProfileStore& s = store();
    std::lock_guard lock(s.mutex);
    QSettings& settings = openStore(s);
    if (!canWrite(settings))
        return false;
    settings.sync();
    // A damaged file that was read leniently reports FormatError; the sync
    // has just replaced it, so only an access failure counts.
    return settings.status() != QSettings::AccessError;
}

bool updateProfile(const std::function<void()>& change)
{
    ProfileStore& s = store();
    QString path;
    {
        std::lock_guard lock(s.mutex);
        path = openStore(s).fileName();
    }
    const int lock = lockFolder(QFileInfo(path).absolutePath());
    {
        // A sync reads the file again when another process has replaced it.
        std::lock_guard guard(s.mutex);
        openStore(s).sync();
    }
    change();
    const bool written = flushProfile();
    waitPastModificationTime(path);
    if (lock >= 0)
        ::close(lock);  // releases the lock
    return written;
}

}  // namespace win

UINT GetProfileInt(LPCSTR section, LPCSTR entry, INT defaultValue)
{
    if (!section || !entry)
        return UINT(defaultValue);
    return UINT(win::getProfileInt(section, entry, defaultValue));
}

DWORD GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    if (!section || !entry) {
        ProfileStore& s = store();
        std::lock_guard lock(s.mutex);
        QSettings& settings = openStore(s);
        if (!section)
            return copyNameList(settings.childGroups(), buffer, size);
        settings.beginGroup(encodeName(section));
        QStringList names = settings.childKeys();
        settings.endGroup();
        return copyNameList(names, buffer, size);
    }
    return copyOut(win::getProfileString(section, entry, defaultValue ? defaultValue : ""), buffer, size);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    return section && win::writeProfileString(section, entry, value) ? TRUE : FALSE;
}
