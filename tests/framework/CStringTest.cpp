/*
 * Pins down how CString builds, searches, edits, compares and formats text, with most weight on
 * edge arguments such as negative indexes, positions past the end, null pointers and pointers into
 * the string itself. Strings are treated as raw bytes, so text that is not valid UTF-8 has to
 * survive unchanged. Many checks are tables of named lambdas, run by two overloads of expectCases,
 * one for string results and one for integers.
 */
#include "framework/CString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each row stores a function instead of a value, so the operation runs inside the loop and a
// failure is reported under the row's name.
struct StringCase {
    const char* name;
    std::function<CString()> make;
    const char* expected;
};

void expectCases(const std::vector<StringCase>& cases)
{
    // The CString returned by make lives until the end of the comparison, so the pointer taken
    // from it stays valid there. The comparison stops at the first zero byte.
    for (const StringCase& c : cases)
        EXPECT_STREQ(LPCTSTR(c.make()), c.expected) << c.name;
}

// The row type also selects the overload: a table with integers in its last column cannot be read
// as string cases.
struct IntCase {
    const char* name;
    std::function<int()> run;
    int expected;
};

void expectCases(const std::vector<IntCase>& cases)
{
    for (const IntCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

}  // namespace

TEST(CStringTest, ConstructionKeepsBytesAsGiven)
{
    // The cast selects the constructor taking a pointer, which must accept null and give an empty
    // string.
    EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(CString("abc", 2), "ab");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString('x', 0).IsEmpty());

    // A Latin-1 file name is not valid UTF-8; its bytes must survive.
    const char latin1[] = "caf\xe9.txt";
    CString name(latin1);
    EXPECT_EQ(name.GetLength(), 8);
    // Plain char may be signed, where the byte 0xE9 would read as -23, so it is compared as
    // unsigned.
    EXPECT_EQ(static_cast<unsigned char>(name[3]), 0xE9);
    EXPECT_EQ(CString(name) + "", latin1);

    // The explicit length carries the string past the zero byte. Measuring the literal up to its
    // terminator would give 1.
    CString embedded("a\0b", 3);
    EXPECT_EQ(embedded.GetLength(), 3);
}

TEST(CStringTest, ExtractionClampsOutOfRangeArguments)
{
    const CString s("Ferngrove");
    // A negative start in Mid is moved to 0 with the count left alone, so Mid(-3, 2) gives two
    // characters, "Fe". Too large a count is cut at the end: Mid(7, 50) of the nine characters
    // gives "ve".
    expectCases({
        {"Mid from 4", [&] { return s.Mid(4); }, "grove"},
        {"Mid with count", [&] { return s.Mid(1, 3); }, "ern"},
        {"Mid negative start", [&] { return s.Mid(-3, 2); }, "Fe"},
        {"Mid past end", [&] { return s.Mid(20); }, ""},
        {"Mid count too long", [&] { return s.Mid(7, 50); }, "ve"},
        {"Mid negative count", [&] { return s.Mid(2, -1); }, ""},
        {"Left", [&] { return s.Left(4); }, "Fern"},
        {"Left too long", [&] { return s.Left(100); }, "Ferngrove"},
        {"Left negative", [&] { return s.Left(-1); }, ""},
        {"Right", [&] { return s.Right(5); }, "grove"},
        {"Right too long", [&] { return s.Right(100); }, "Ferngrove"},
        {"SpanIncluding", [] { return CString("123abc").SpanIncluding("0123456789"); }, "123"},
        {"SpanIncluding none", [] { return CString("abc").SpanIncluding("0123456789"); }, ""},
        {"SpanExcluding", [] { return CString("key=value").SpanExcluding("=;"); }, "key"},
        {"SpanExcluding all", [] { return CString("plain").SpanExcluding("=;"); }, "plain"},
    });
}

TEST(CStringTest, SearchesReturnIndexOrMinusOne)
{
    // The "/" characters stand at 1 and 3, "c" at 4 and "." at 5, so FindOneOf(".c") returns 4:
    // the earliest position in the string wins, not the order of the set. Unlike Mid, Find does
    // not clamp a negative start but returns -1. A start equal to the length is still valid for an
    // empty substring.
    const CString s("a/b/c.txt");
    expectCases({
        {"Find char", [&] { return s.Find('/'); }, 1},
        {"Find char from start", [&] { return s.Find('/', 2); }, 3},
        {"Find char start past end", [&] { return s.Find('a', 50); }, -1},
        {"Find char negative start", [&] { return s.Find('a', -1); }, -1},
        {"Find missing char", [&] { return s.Find('z'); }, -1},
        {"Find substring", [&] { return s.Find("c.t"); }, 4},
        {"Find substring from start", [] { return CString("abab").Find("ab", 1); }, 2},
        {"Find empty substring at end", [&] { return s.Find("", s.GetLength()); }, s.GetLength()},
        {"Find missing substring", [&] { return s.Find("txtx"); }, -1},
        {"ReverseFind", [&] { return s.ReverseFind('/'); }, 3},
        {"ReverseFind missing", [&] { return s.ReverseFind('\\'); }, -1},
        {"FindOneOf", [&] { return s.FindOneOf(".c"); }, 4},
        {"FindOneOf none", [&] { return s.FindOneOf("qz"); }, -1},
    });
}

TEST(CStringTest, EditingReportsCountsAndLengths)
{
    CString s("a&b&&c");
    // Inserted text is not searched again. Otherwise each new "&" would match in turn and the
    // replacement would never finish.
    EXPECT_EQ(s.Replace("&", "&&"), 3);
    EXPECT_EQ(s, "a&&b&&&&c");

    CString overlap("aaa");
    // Matches do not overlap: the first two letters become "b" and the single "a" left over stays.
    EXPECT_EQ(overlap.Replace("aa", "b"), 1);
    EXPECT_EQ(overlap, "ba");

    CString unchanged("abc");
    // An empty search text counts as no match, since it would otherwise match at each position.
    EXPECT_EQ(unchanged.Replace("", "x"), 0);
    EXPECT_EQ(unchanged.Replace('z', 'y'), 0);
    EXPECT_EQ(unchanged.Replace('b', 'B'), 1);
    EXPECT_EQ(unchanged, "aBc");

    CString removing("a-b-c-");
    EXPECT_EQ(removing.Remove('-'), 3);
    EXPECT_EQ(removing, "abc");

    CString inserting("ac");
    // Insert returns the new length, and Delete below does the same.
    EXPECT_EQ(inserting.Insert(1, 'b'), 3);
    EXPECT_EQ(inserting.Insert(99, "d"), 4);  // past the end appends
    EXPECT_EQ(inserting.Insert(-5, "_"), 5);  // before the start prepends
    EXPECT_EQ(inserting, "_abcd");

    CString deleting("abcdef");
    EXPECT_EQ(deleting.Delete(2, 2), 4);
    EXPECT_EQ(deleting, "abef");
    // Only "f" lies at or after index 3, so the count of 10 is cut to one character.
    EXPECT_EQ(deleting.Delete(3, 10), 3);
    EXPECT_EQ(deleting.Delete(10), 3);
    EXPECT_EQ(deleting, "abe");

    CString at("abc");
    at.SetAt(1, 'X');
    at.SetAt(7, 'Y');  // out of range: ignored
    EXPECT_EQ(at, "aXc");
    // Reading out of range gives a zero character, the counterpart of SetAt ignoring the write.
    EXPECT_EQ(at.GetAt(9), '\0');
}

TEST(CStringTest, TrimmingRemovesOnlyTheGivenCharacters)
{
    // The string argument is a set of characters and not a prefix. Removing the prefix "/\" once
    // would leave "/path", while trimming by the set goes on to "path".
    expectCases({
        {"TrimLeft white space", [] { return CString(" \t\r\nabc ").TrimLeft(); }, "abc "},
        {"TrimRight white space", [] { return CString(" abc \t\n").TrimRight(); }, " abc"},
        {"TrimLeft char", [] { return CString("xxaxx").TrimLeft('x'); }, "axx"},
        {"TrimRight char", [] { return CString("xxaxx").TrimRight('x'); }, "xxa"},
        {"TrimLeft set", [] { return CString("/\\/path").TrimLeft("/\\"); }, "path"},
        {"TrimRight set", [] { return CString("path/\\/").TrimRight("/\\"); }, "path"},
        {"Trim everything", [] { return CString("   ").TrimRight(); }, ""},
        {"Trim nothing", [] { return CString("abc").TrimLeft("xyz"); }, "abc"},
    });
}

TEST(CStringTest, CaseWorksOnAsciiAndLeavesOtherBytes)
{
    // The bytes C3 A9 are one accented letter in UTF-8. Changing either byte alone would break it,
    // so case changes are limited to ASCII.
    CString s("Abc\xc3\xa9z");
    s.MakeUpper();
    EXPECT_EQ(s, "ABC\xc3\xa9Z");
    s.MakeLower();
    EXPECT_EQ(s, "abc\xc3\xa9z");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");

    // Compare must return exactly -1, 0 or 1, where strcmp promises only the sign. High bytes
    // count as unsigned: 0xE9 is 233 and sorts after "e" at 101, but as a signed char it would
    // come before it.
    expectCases({
        {"Compare equal", [] { return CString("abc").Compare("abc"); }, 0},
        {"Compare less", [] { return CString("abc").Compare("abd"); }, -1},
        {"Compare greater", [] { return CString("b").Compare("abc"); }, 1},
        {"Compare is case-sensitive", [] { return CString("B").Compare("a"); }, -1},
        {"Compare prefix", [] { return CString("ab").Compare("abc"); }, -1},
        {"CompareNoCase equal", [] { return CString("ReadMe.TXT").CompareNoCase("readme.txt"); }, 0},
        {"CompareNoCase order", [] { return CString("B").CompareNoCase("a"); }, 1},
        {"CompareNoCase high bytes", [] { return CString("\xe9").CompareNoCase("e"); }, 1},
    });
}

TEST(CStringTest, OperatorsWorkWithEveryOperandKind)
{
    CString s("mid");
    EXPECT_EQ("<" + s + ">", "<mid>");
    EXPECT_EQ('[' + s + ']', "[mid]");
    EXPECT_EQ(s + CString("dle"), "middle");
    s += '-';
    s += "x";
    s += CString("y");
    EXPECT_EQ(s, "mid-xy");

    CString self("ab");
    // The source is the string being changed, so growing the buffer must not lose the text still
    // to be copied.
    self += self;
    EXPECT_EQ(self, "abab");
    // The pointer refers to the string's own buffer, so the text has to be taken before that
    // buffer is overwritten or released.
    self = LPCTSTR(self) + 2;  // assigning a pointer into itself
    EXPECT_EQ(self, "ab");

    // One side of each comparison is a CString. Between two bare literals the operators would
    // compare addresses.
    EXPECT_TRUE(CString("a") < "b");
    EXPECT_TRUE("a" < CString("b"));
    EXPECT_TRUE(CString("b") > CString("a"));
    EXPECT_TRUE(CString("a") <= "a");
    EXPECT_TRUE("b" >= CString("a"));
    EXPECT_TRUE(CString("a") != "b");
    EXPECT_TRUE("a" == CString("a"));
}

TEST(CStringTest, FormatGrowsPastAnyFixedBuffer)
{
    CString s;
    s.Format("%s=%d (%05.1f)", "width", 150, 2.25);
    // 2.25 is exact in binary and lies halfway, so it rounds to the even digit, 2.2. The width of
    // 5 then pads it with zeros to "002.2".
    EXPECT_EQ(s, "width=150 (002.2)");

    std::string longText(5000, 'x');
    s.Format("[%s]", longText.c_str());
    // The 5000 letters and two brackets must all arrive, so Format has to size its buffer by the
    // result.
    EXPECT_EQ(s.GetLength(), 5002);

    // The arguments may be the string itself.
    CString echo("ab");
    // Both arguments point into the string being replaced, so the result must be complete before
    // the old text goes.
    echo.Format("%s%s", LPCTSTR(echo), LPCTSTR(echo));
    EXPECT_EQ(echo, "abab");
}

TEST(CStringTest, BufferAccessFollowsTheTerminator)
{
    CString s("keep");
    char* buffer = s.GetBuffer(16);
    EXPECT_STREQ(buffer, "keep");  // the contents stay
    // This writes behind the object's back, within the 16 characters asked for. The length is
    // right again only after ReleaseBuffer has looked for the terminator.
    std::snprintf(buffer, 16, "%s", "written");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 7);
    EXPECT_EQ(s, "written");

    buffer = s.GetBuffer(0);
    // An explicit length cuts the text there without looking for a terminator.
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "wri");

    // The length becomes 5 at once and "wri" is kept, so the two new places are filled in directly
    // and no ReleaseBuffer is needed.
    buffer = s.GetBufferSetLength(5);
    buffer[3] = 'x';
    buffer[4] = 'y';
    EXPECT_EQ(s, "wrixy");
}

TEST(CStringTest, LoadStringOfAMissingIdLeavesTheStringAlone)
{
    CString s("before");
    // A failed load reports FALSE and keeps the old text, whereas a failed AfxExtractSubString
    // below empties its output.
    EXPECT_FALSE(s.LoadString(0xFFF0));
    EXPECT_EQ(s, "before");
}

TEST(CStringTest, ExtractSubStringSplitsDocumentStrings)
{
    // Six newlines separate seven fields. Neighbouring newlines enclose empty fields, which keep
    // their index and count as found.
    const char* docString = "Ferngrove\n\nFern\n\n\nFerngrove.Document\nFern Document";
    const char* fields[] = {"Ferngrove", "", "Fern", "", "", "Ferngrove.Document", "Fern Document"};
    CString out;
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(AfxExtractSubString(out, docString, i)) << i;
        EXPECT_EQ(out, fields[i]) << i;
    }
    // Filled beforehand so that the clearing on failure can be seen. Index 7 lies just past the
    // last field.
    out = "stale";
    EXPECT_FALSE(AfxExtractSubString(out, docString, 7));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(AfxExtractSubString(out, nullptr, 0));

    // The separator is a newline unless another character is given.
    EXPECT_TRUE(AfxExtractSubString(out, "a|b|c", 2, '|'));
    EXPECT_EQ(out, "c");
}
