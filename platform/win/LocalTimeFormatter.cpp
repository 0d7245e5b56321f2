/*
 * Turns seconds since 1970 into local date and time text in the locale's short format. The
 * constructor splits the locale's pattern into tokens once; format() then fills them from a
 * broken-down time, or leaves the whole job to QLocale when the pattern or the digits do not suit.
 * Each call on the fast path first looks for a time zone change, because the cached days and the
 * remembered last text hold only for the zone they were made in. These caches are changed without
 * a lock, so one formatter serves one thread at a time.
 */
#include "win/LocalTimeFormatter.h"

#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <cstring>

#include <unistd.h>

namespace win {

namespace {

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The result is at least 1; the position must be a valid index into the pattern.
qsizetype repeatCount(const QString& pattern, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < pattern.size() && pattern[end] == pattern[at])
        ++end;
    return end - at;
}

// Whether the unquoted part of the pattern holds an AM/PM field, which
// makes 'h' a 12-hour field.
bool hasAmPm(const QString& pattern)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

// Digits are collected lowest first and copied out in reverse. The width counts digits, not the
// sign: 7 at width 2 gives 07 and -5 gives -05. The do loop makes sure that zero still gets a
// digit.
void appendNumber(std::string& out, int value, int width)
{
    char digits[16];
    int n = 0;
    unsigned v = unsigned(value < 0 ? -value : value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n < width)
        digits[n++] = '0';
    if (value < 0)
        out += '-';
    while (n)
        out += digits[--n];
}

// Setting the wall clock does not move this clock, so it cannot stretch or cut short the interval
// between zone checks.
std::int64_t monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

LocalTimeFormatter::LocalTimeFormatter(const QLocale& locale, int zoneCheckIntervalMs)
    : m_locale(locale), m_zoneCheckIntervalMs(zoneCheckIntervalMs)
{
    for (int i = 0; i < 12; ++i) {
        m_monthShort[i] = utf8(locale.monthName(i + 1, QLocale::ShortFormat));
        m_monthLong[i] = utf8(locale.monthName(i + 1, QLocale::LongFormat));
    }
    for (int i = 0; i < 7; ++i) {
        // QLocale counts Monday as 1 and Sunday as 7; struct tm counts from Sunday.
        const int qtDay = i == 0 ? 7 : i;
        m_dayShort[i] = utf8(locale.dayName(qtDay, QLocale::ShortFormat));
        m_dayLong[i] = utf8(locale.dayName(qtDay, QLocale::LongFormat));
    }
    // appendNumber() writes ASCII digits, so a locale with other digits takes the slow path.
    // Tokens left behind by a pattern that parsePattern() gives up on are not read, as format()
    // tests m_fast first.
    m_fast = locale.zeroDigit() == QStringLiteral("0") && parsePattern(locale.dateTimeFormat(QLocale::ShortFormat));
}

// The system locale is read at the first call; the names and tokens made then stay for as long as
// the formatter lives.
LocalTimeFormatter& LocalTimeFormatter::shared()
{
    static LocalTimeFormatter formatter{QLocale::system()};
    return formatter;
}

// The fields as QLocale reads them: runs of one letter, text in single
// quotes (two quotes for a quote) and everything else as it stands.
bool LocalTimeFormatter::parsePattern(const QString& pattern)
{
    const bool twelveHour = hasAmPm(pattern);
    // Extends the last token when that is literal too, so neighbouring pieces of text share one
    // token.
    auto literal = [this](const QString& text) {
        if (m_tokens.empty() || m_tokens.back().field != Field::Literal)
            m_tokens.push_back({Field::Literal, {}});
        m_tokens.back().literal += utf8(text);
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            // A quote that is never closed runs to the end of the pattern; i then passes the size
            // and the loop ends.
            qsizetype end = pattern.indexOf(u'\'', i + 1);
            if (end < 0)
                end = pattern.size();
            literal(pattern.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const qsizetype run = repeatCount(pattern, i);
        qsizetype used = 0;
        Field field = Field::Literal;
        switch (c.unicode()) {
        // A long run is taken in pieces: six letters give Year4 and then Year2. A lone y leaves
        // used at 0 and is copied as text.
        case 'y':
            if (run >= 4)
                used = 4, field = Field::Year4;
            else if (run >= 2)
                used = 2, field = Field::Year2;
            break;
        case 'M': {
            used = std::min<qsizetype>(run, 4);
            // The table is indexed by the number of letters used, so its order matters: MM picks
            // fields[1], Month2. A fifth M starts a new Month field.
            constexpr Field fields[] = {Field::Month, Field::Month2, Field::MonthShortName, Field::MonthLongName};
            field = fields[used - 1];
            break;
        }
        case 'd': {
            used = std::min<qsizetype>(run, 4);
            constexpr Field fields[] = {Field::Day, Field::Day2, Field::DayShortName, Field::DayLongName};
            field = fields[used - 1];
            break;
        }
        case 'h':
            used = std::min<qsizetype>(run, 2);
            // The meaning of h depends on an AM/PM field that may come later in the pattern, which
            // is why the whole pattern was searched before the loop.
            field = twelveHour ? (used == 2 ? Field::Hour12Padded : Field::Hour12)
                               : (used == 2 ? Field::Hour24Padded : Field::Hour24);
            break;
        case 'H':
            used = std::min<qsizetype>(run, 2);
            field = used == 2 ? Field::Hour24Padded : Field::Hour24;
            break;
        case 'm':
            used = std::min<qsizetype>(run, 2);
            field = used == 2 ? Field::Minute2 : Field::Minute;
            break;
        case 's':
            used = std::min<qsizetype>(run, 2);
            field = used == 2 ? Field::Second2 : Field::Second;
            break;
        case 'a':
        case 'A': {
            // "AP"/"A" upper case, "ap"/"a" lower case, mixed case as the locale has it.
            used = i + 1 < pattern.size() && pattern[i + 1].toLower() == u'p' ? 2 : 1;
            QString am = m_locale.amText(), pm = m_locale.pmText();
            const QChar next = used == 2 ? pattern[i + 1] : c;
            if (c == u'A' && (used == 1 || next == u'P'))
                am = am.toUpper(), pm = pm.toUpper();
            else if (c == u'a' && (used == 1 || next == u'p'))
                am = am.toLower(), pm = pm.toLower();
            m_am = utf8(am);
            m_pm = utf8(pm);
            field = Field::AmPm;
            break;
        }
        case 'z':
        case 't':
            return false;  // milliseconds and zone names: left to QLocale
        default: break;
        }
        if (!used) {
            literal(QString(run, c));
            i += run;
        } else {
            m_tokens.push_back({field, {}});
            i += used;
        }
    }
    return true;
}

// Compares pointers to tell whether the slot found last still holds the same entry. The entry
// before the slot is tested first: it was not null, so while it is still there the slot lies no
// further than the closing null and can be read. With TZ unset the slot is that closing null, so a
// variable appended there shows up as a difference and leads to a new search.
bool LocalTimeFormatter::environmentUnchanged() const
{
    char** env = environ;
    if (!env || env != m_envArray)
        return false;
    if (m_envSlot > 0 && env[m_envSlot - 1] != m_envBefore)
        return false;
    return env[m_envSlot] == m_envEntry;
}

// The result points into the environment itself, so it must be used before the environment
// changes; followZoneChanges() keeps a copy of the text.
const char* LocalTimeFormatter::zoneVariable()
{
    constexpr std::size_t kPrefix = 3;  // "TZ="
    if (environmentUnchanged())
        return m_envEntry ? m_envEntry + kPrefix : nullptr;
    char** env = environ;
    m_envArray = env;
    m_envSlot = 0;
    m_envEntry = nullptr;
    m_envBefore = nullptr;
    if (!env)
        return nullptr;
    std::size_t i = 0;
    while (env[i] && std::strncmp(env[i], "TZ=", kPrefix) != 0)
        ++i;
    m_envSlot = i;
    m_envEntry = env[i];
    m_envBefore = i > 0 ? env[i - 1] : nullptr;
    return m_envEntry ? m_envEntry + kPrefix : nullptr;
}

void LocalTimeFormatter::followZoneChanges()
{
    const char* tz = zoneVariable();
    // An unset TZ and an empty one count as different, hence the separate flag. Comparing the text
    // also notices a value overwritten in place, where the pointers still match.
    const bool tzChanged = (tz != nullptr) != m_tzWasSet || (tz && m_tz != tz);
    const std::int64_t now = monotonicMs();
    // With TZ unset, tzset() looks at /etc/localtime again (one stat, and a
    // read only when the file changed); with TZ set it reads nothing unless
    // TZ changed.
    const bool checkFile = !tz && (m_lastZoneCheckMs < 0 || now - m_lastZoneCheckMs >= m_zoneCheckIntervalMs);
    // While m_lastZoneCheckMs is negative the call goes on even if TZ looks unchanged, because
    // localtime_r() is not required to call tzset() itself.
    if (!tzChanged && !checkFile && m_lastZoneCheckMs >= 0)
        return;
    ::tzset();
    // tzset() does not report whether the zone data changed, so everything derived from it is
    // dropped, even after a periodic check that found nothing new.
    for (Day& day : m_days)
        day.valid = false;
    m_lastTextValid = false;
    m_lastZoneCheckMs = now;
    m_tzWasSet = tz != nullptr;
    m_tz = tz ? tz : "";
}

namespace {

// Rounds down where plain division rounds toward zero, so times before 1970 fall in the right day:
// floorDiv(-1, 86400) is -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

constexpr std::int64_t secondsPerDay = 86400;

}  // namespace

// localtime_r, through the cache of days: a time inside a cached day is
// taken apart by arithmetic.
bool LocalTimeFormatter::localTime(std::int64_t secondsSince1970, std::tm& out)
{
    // The offset of the last full lookup picks the slot: with 3600, second 82800 gives 86400 /
    // 86400, day 1. A wrong guess costs only a lookup, since the range test below decides.
    const std::int64_t guessDay = floorDiv(secondsSince1970 + m_lastOffset, secondsPerDay);
    // The mask gives a valid index for negative days too, provided kDays is a power of two.
    Day& slot = m_days[std::size_t(guessDay & (kDays - 1))];
    if (slot.valid && secondsSince1970 >= slot.utcStart && secondsSince1970 < slot.utcStart + secondsPerDay) {
        const int inDay = int(secondsSince1970 - slot.utcStart);
        // This path fills only the date, weekday and time of day. The other fields, such as
        // tm_yday, tm_isdst and tm_gmtoff, stay zero, so callers must not rely on them.
        out = std::tm{};
        out.tm_year = slot.year;
        out.tm_mon = slot.month;
        out.tm_mday = slot.mday;
        out.tm_wday = slot.wday;
        // For example, 45296 seconds into the day give 12:34:56.
        out.tm_hour = inDay / 3600;
        out.tm_min = inDay / 60 % 60;
        out.tm_sec = inDay % 60;
        return true;
    }
    const std::time_t time = std::time_t(secondsSince1970);
    if (!::localtime_r(&time, &out))
        return false;
    m_lastOffset = out.tm_gmtoff;
    // Cache the day when its offset is the same at its first and last second.
    const std::int64_t start = secondsSince1970 - (out.tm_hour * 3600 + out.tm_min * 60 + out.tm_sec);
    std::tm first{}, last{};
    const std::time_t startTime = std::time_t(start), endTime = std::time_t(start + secondsPerDay - 1);
    const auto isMidnight = [](const std::tm& t) { return t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0; };
    const auto isLastSecond = [](const std::tm& t) { return t.tm_hour == 23 && t.tm_min == 59 && t.tm_sec == 59; };
    // A day on which the offset changes fails here and goes through localtime_r() each time. On a
    // 23-hour day looked up before the change, start + 86399 is already 00:59:59 of the next day.
    if (::localtime_r(&startTime, &first) && ::localtime_r(&endTime, &last) && first.tm_gmtoff == out.tm_gmtoff &&
        last.tm_gmtoff == out.tm_gmtoff && isMidnight(first) && isLastSecond(last) && last.tm_mday == out.tm_mday) {
        // Filed under its own local day number, which is where the guess above looks while the
        // offset stays the same.
        Day& day = m_days[std::size_t(floorDiv(start + out.tm_gmtoff, secondsPerDay) & (kDays - 1))];
        day = Day{start, true, out.tm_year, out.tm_mon, out.tm_mday, out.tm_wday};
    }
    return true;
}

std::string LocalTimeFormatter::slowFormat(std::int64_t secondsSince1970) const
{
    return utf8(m_locale.toString(QDateTime::fromSecsSinceEpoch(secondsSince1970), QLocale::ShortFormat));
}

std::string LocalTimeFormatter::format(std::int64_t secondsSince1970)
{
    if (!m_fast)
        return slowFormat(secondsSince1970);
    followZoneChanges();
    // This test must come after followZoneChanges(), which discards the text when the zone may
    // have changed.
    if (m_lastTextValid && secondsSince1970 == m_lastSeconds)
        return m_lastText;
    std::tm local{};
    // A time that localtime_r() cannot express gives an empty string and leaves the remembered
    // text alone.
    if (!localTime(secondsSince1970, local))
        return {};
    const int year = local.tm_year + 1900;
    // Hours 0 and 12 both become 12, and 13 becomes 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::string out;
    out.reserve(24);
    for (const Token& token : m_tokens) {
        switch (token.field) {
        case Field::Literal: out += token.literal; break;
        case Field::Day: appendNumber(out, local.tm_mday, 1); break;
        case Field::Day2: appendNumber(out, local.tm_mday, 2); break;
        case Field::DayShortName: out += m_dayShort[local.tm_wday]; break;
        case Field::DayLongName: out += m_dayLong[local.tm_wday]; break;
        case Field::Month: appendNumber(out, local.tm_mon + 1, 1); break;
        case Field::Month2: appendNumber(out, local.tm_mon + 1, 2); break;
        case Field::MonthShortName: out += m_monthShort[local.tm_mon]; break;
        case Field::MonthLongName: out += m_monthLong[local.tm_mon]; break;
        // The padding keeps two digits: 2005 gives 05.
        case Field::Year2: appendNumber(out, year % 100, 2); break;
        case Field::Year4: appendNumber(out, year, 4); break;
        case Field::Hour12: appendNumber(out, hour12, 1); break;
        case Field::Hour12Padded: appendNumber(out, hour12, 2); break;
        case Field::Hour24: appendNumber(out, local.tm_hour, 1); break;
        case Field::Hour24Padded: appendNumber(out, local.tm_hour, 2); break;
        case Field::Minute: appendNumber(out, local.tm_min, 1); break;
        case Field::Minute2: appendNumber(out, local.tm_min, 2); break;
        case Field::Second: appendNumber(out, local.tm_sec, 1); break;
        case Field::Second2: appendNumber(out, local.tm_sec, 2); break;
        case Field::AmPm: out += local.tm_hour < 12 ? m_am : m_pm; break;
        }
    }
    m_lastTextValid = true;
    m_lastSeconds = secondsSince1970;
    m_lastText = out;
    return out;
}

}  // namespace win
