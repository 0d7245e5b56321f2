#include "win/LocaleText.h"

#include "win/LocalTimeFormatter.h"

#include <QLocale>

namespace win {

namespace {

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Numbers with the locale's group separator every three digits, written by
// hand; locales that group otherwise or use other digits go through QLocale.
class NumberFormatter {
public:
    NumberFormatter() : m_locale(QLocale::system())
    {
        m_locale.setNumberOptions(QLocale::DefaultNumberOptions);
        m_separator = utf8(m_locale.groupSeparator());
        // Every length of number up to thirteen digits: some locales leave
        // four-digit numbers ungrouped, some group by two after the first three.
        m_fast = true;
        std::uint64_t probe = 0;
        for (int digits = 1; digits <= 13 && m_fast; ++digits) {
            probe = probe * 10 + std::uint64_t(digits % 10);
            m_fast = utf8(m_locale.toString(qulonglong(probe))) == grouped(probe);
        }
    }

    std::string format(std::uint64_t value) const
    {
        return m_fast ? grouped(value) : utf8(m_locale.toString(qulonglong(value)));
    }

private:
    std::string grouped(std::uint64_t value) const
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        std::string out;
        out.reserve(std::size_t(n) + std::size_t(n / 3) * m_separator.size() + 3);
        for (int i = n - 1; i >= 0; --i) {
            out += digits[i];
            if (i > 0 && i % 3 == 0)
                out += m_separator;
        }
        return out;
    }

    QLocale m_locale;
    std::string m_separator;
    bool m_fast = false;
};

}  // namespace

std::string localeNumberText(std::uint64_t value)
{
    static const NumberFormatter formatter;
    return formatter.format(value);
}

std::string localeDateTimeText(std::int64_t secondsSince1970)
{
    return LocalTimeFormatter::shared().format(secondsSince1970);
}

}  // namespace win
