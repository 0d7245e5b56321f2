// Local times as the locale's short date and time, the same text that
// QLocale gives for a QDateTime, at a fraction of its cost: the locale's
// pattern and names are read once, the conversion is localtime_r with the
// zone read once, and the digits are written by hand. The zone is read
// again when TZ changes, and (TZ unset) at most once per check interval,
// so a long-running program follows a change of /etc/localtime.
// Locales whose pattern holds fields this class does not write, or whose
// digits are not ASCII, are formatted through QLocale.
#pragma once

#include <QLocale>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace win {

class LocalTimeFormatter {
public:
    explicit LocalTimeFormatter(const QLocale& locale, int zoneCheckIntervalMs = 1000);

    // The text for a time in seconds since 1970-01-01 UTC; empty when the
    // time cannot be converted.
    std::string format(std::int64_t secondsSince1970);

    // The program's formatter, for the desktop's locale.
    static LocalTimeFormatter& shared();

private:
    enum class Field {
        Literal, Day, Day2, DayShortName, DayLongName, Month, Month2, MonthShortName, MonthLongName,
        Year2, Year4, Hour12, Hour12Padded, Hour24, Hour24Padded, Minute, Minute2, Second, Second2,
        AmPm
    };
    struct Token {
        Field field = Field::Literal;
        std::string literal;  // for Literal
    };

    // A local day whose UTC offset holds from its start to its end (no
    // daylight-saving change inside), so that its times need no zone
    // look-up: most files of a folder share a few days.
    struct Day {
        std::int64_t utcStart = 0;   // local midnight, in seconds since 1970 UTC
        bool valid = false;
        int year = 0, month = 0, mday = 0, wday = 0;  // as struct tm counts them
    };
    static constexpr int kDays = 64;

    bool parsePattern(const QString& pattern);
    void followZoneChanges();
    // TZ's value, as getenv gives it; the environment is searched again
    // only when it may have changed since the last look.
    const char* zoneVariable();
    bool environmentUnchanged() const;
    bool localTime(std::int64_t secondsSince1970, std::tm& out);
    std::string slowFormat(std::int64_t secondsSince1970) const;

    QLocale m_locale;
    std::vector<Token> m_tokens;
    bool m_fast = false;               // the pattern is in m_tokens; else QLocale formats
    std::string m_monthShort[12], m_monthLong[12], m_dayShort[7], m_dayLong[7];
    std::string m_am, m_pm;            // as the pattern's AM/PM field writes them
    int m_zoneCheckIntervalMs;
    std::int64_t m_lastZoneCheckMs = -1;
    bool m_tzWasSet = false;           // TZ as seen at the last check
    std::string m_tz;
    // Where the last search of the environment stood: the array, TZ's slot
    // (the terminator's when there was none), what that slot and the one
    // before it held. setenv, putenv and unsetenv change one of them.
    char** m_envArray = nullptr;
    std::size_t m_envSlot = 0;
    const char* m_envEntry = nullptr;
    const char* m_envBefore = nullptr;
    Day m_days[kDays];
    long m_lastOffset = 0;             // UTC offset of the last time converted
    // The last time formatted and its text: a folder's entries often come
    // in runs of one second. Forgotten when the zone is read again.
    bool m_lastTextValid = false;
    std::int64_t m_lastSeconds = 0;
    std::string m_lastText;
};

}  // namespace win
