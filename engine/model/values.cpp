#include "values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace quendrix {

namespace {

// The whole of `text` as an unsigned integer; false when it is not one or is too large.
template <typename Int>
bool wholeNumber(std::string_view text, Int &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Whether `text` is made of what a decimal number is written with and starts as one does: no
// blanks, "+" sign, hexadecimal digits, "inf" or "nan", which conversions differ on.
bool decimalCharacters(std::string_view text)
{
    const std::string_view number = text.substr(!text.empty() && text.front() == '-');
    return !number.empty() && number.find_first_not_of("0123456789.eE+-") == std::string_view::npos
        && (number.front() == '.' || (number.front() >= '0' && number.front() <= '9'));
}

} // namespace

double decimalValuePortable(std::string_view text)
{
    if (!decimalCharacters(text))
        return 0.0;
    std::string_view rest = text;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative)
        rest.remove_prefix(1);
    const std::size_t e = rest.find_first_of("eE");
    const std::string_view mantissa = rest.substr(0, e);
    bool exact = true;
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = rest.substr(e + 1);
        const bool down = !power.empty() && power.front() == '-';
        if (!power.empty() && (power.front() == '-' || power.front() == '+'))
            power.remove_prefix(1);
        int magnitude = 0;
        exact = wholeNumber(power, magnitude);
        exponent = down ? -magnitude : magnitude;
    }
    // Exact by arithmetic where the digits and the power of ten are both exact in a double: one
    // multiplication or division then rounds as a correct conversion does.
    const std::size_t point = mantissa.find('.');
    std::string digits(mantissa.substr(0, point));
    if (point != std::string_view::npos) {
        digits += mantissa.substr(point + 1);
        exponent -= static_cast<long long>(mantissa.size() - point - 1);
    }
    const bool anyDigit = !digits.empty();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    std::uint64_t significand = 0;
    if (exact && anyDigit && (digits.empty() || wholeNumber(std::string_view(digits), significand))) {
        constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (significand == 0)
            return negative ? -0.0 : 0.0;
        if (digits.size() <= 15 && exponent >= -22 && exponent <= 22) {
            const double v = exponent >= 0 ? double(significand) * kPowers[exponent]
                                           : double(significand) / kPowers[-exponent];
            return negative ? -v : v;
        }
    }
    // Everything else through the stream library, in the classic locale whatever the program's is.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (!in.fail())
        return in.peek() == std::char_traits<char>::eof() ? v : 0.0;
    // Out of range: the libraries give the largest finite value or infinity for a value too large,
    // and a value too small stays near zero.
    if (std::abs(v) >= std::numeric_limits<double>::max())
        return v < 0 ? -HUGE_VAL : HUGE_VAL;
    return v;
}

double decimalValue(std::string_view text)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    if (!decimalCharacters(text))
        return 0.0;
    double v = 0.0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc() && ptr == end)
        return v;
    if (ec != std::errc::result_out_of_range)
        return 0.0;
    // Out of range: too large (infinity) or too small (zero or a subnormal value), which the
    // portable form tells apart.
#endif
    return decimalValuePortable(text);
}

namespace {

// Length of the numeric prefix of [p, end): [blanks][sign]digits[.digits][e[sign]digits].
template <typename Char>
double parseLeading(const Char *p, const Char *end)
{
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    std::string s;
    auto digit = [](Char c) { return c >= '0' && c <= '9'; };
    const Char *q = p;
    if (q != end && (*q == '-' || *q == '+'))
        s.push_back(char(*q++));
    bool any = false;
    while (q != end && digit(*q)) {
        s.push_back(char(*q++));
        any = true;
    }
    if (q != end && *q == '.') {
        std::string frac(".");
        const Char *r = q + 1;
        while (r != end && digit(*r))
            frac.push_back(char(*r++));
        if (frac.size() > 1 || any) {
            any = any || frac.size() > 1;
            s += frac;
            q = r;
        }
    }
    if (!any)
        return 0.0;
    if (q != end && (*q == 'e' || *q == 'E')) {
        std::string exp("e");
        const Char *r = q + 1;
        if (r != end && (*r == '-' || *r == '+'))
            exp.push_back(char(*r++));
        if (r != end && digit(*r)) {
            while (r != end && digit(*r))
                exp.push_back(char(*r++));
            s += exp;
        }
    }
    if (s[0] == '+')
        s.erase(0, 1);
    return decimalValue(s);
}

constexpr Resolution kResolutions[] = {
    {"DVDResolution720x576at25i", "PAL 720 x 576", "25i", 25, 720, 576},
    {"DVDResolution720x480at2997i", "NTSC 720 x 480", "29,97i", 30, 720, 480},
    {"DVDResolution720x576at50p", "PAL 720 x 576", "50p", 50, 720, 576},
    {"DVDResolution1280x720at50p", "PAL 1280 x 720", "50p", 50, 1280, 720},
    {"DVDResolution1440x1080at25i", "PAL 1440 x 1080", "25i", 25, 1440, 1080},
    {"DVDResolution1920x1080at25i", "PAL 1920 x 1080", "25i", 25, 1920, 1080},
    {"DVDResolution720x480at5994p", "NTSC 720 x 480", "59,94p", 60, 720, 480},
    {"DVDResolution1280x720at5994p", "NTSC 1280 x 720", "59,94p", 60, 1280, 720},
    {"DVDResolution1440x1080at2997i", "NTSC 1440 x 1080", "29,97i", 30, 1440, 1080},
    {"DVDResolution1920x1080at2997i", "NTSC 1920 x 1080", "29,97i", 30, 1920, 1080},
};

// Appends the decimal `v` at `out`, with a leading "0" when it is below 10.
char16_t *twoDigits(char16_t *out, qint64 v)
{
    if (v < 10)
        *out++ = u'0';
    quint64 magnitude = v < 0 ? 0 - quint64(v) : quint64(v);
    if (v < 0)
        *out++ = u'-';
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

} // namespace

double leadingNumber(QStringView text)
{
    return parseLeading(text.utf16(), text.utf16() + text.size());
}

double leadingNumber(const char *text)
{
    return parseLeading(text, text + std::char_traits<char>::length(text));
}

qint64 ticksPerFrame(int fps)
{
    switch (fps) {
    case 50: return 540000;
    case 30: return 900900;
    case 60: return 450450;
    default: return 1080000;
    }
}

QString ticksToTimeCode(qint64 ticks, int fps)
{
    // Time codes cannot be negative; a negative count is read as the start of the timeline.
    const qint64 f = ticks > 0 ? ticks / ticksPerFrame(fps) : 0;
    const qint64 F = fps;
    const qint64 hh = f / (F * 3600);
    qint64 mm = f / (F * 60);
    if (mm > 59)
        mm -= hh * 60;
    qint64 ss = f / F;
    if (ss > 59)
        ss -= (f / (F * 60)) * 60;
    const qint64 ff = f - (f / F) * F;
    char16_t tc[4 * 22];
    char16_t *end = twoDigits(tc, hh);
    *end++ = u':';
    end = twoDigits(end, mm);
    *end++ = u':';
    end = twoDigits(end, ss);
    *end++ = u':';
    end = twoDigits(end, ff);
    return QString(reinterpret_cast<const QChar *>(tc), end - tc);
}

const Resolution *findResolution(QStringView value)
{
    for (const Resolution &r : kResolutions)
        if (value.compare(QLatin1String(r.value), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

QString offsetInPixels(QStringView fraction, int size)
{
    const double px = leadingNumber(fraction) * size;
    if (!std::isfinite(px) || std::fabs(px) > 1e15)
        return QStringLiteral("0");
    return QString::number(std::llround(px));
}

QString verticalAlignment(QStringView value)
{
    if (value == u"0")
        return QStringLiteral("TOP");
    if (value == u"1")
        return QStringLiteral("CENTER");
    return QStringLiteral("BOTTOM");
}

} // namespace quendrix
