#include "values.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quendrix {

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
    double v = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return res.ec == std::errc() ? v : 0.0;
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
