/*
 * Converts the raw bytes of one column in the current row's message to text, integer or floating
 * point. The readers go through IsNull first, which also raises when there is no current row, and
 * then switch on the column's SQL type. Types without a direct numeric reading are turned into
 * text by AsString and parsed from there, so blobs and strings share one path. Scaled integers are
 * handled exactly for text and integers, and in floating point for AsDouble.
 */
#include "platform/fb/FbField.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/fb/FbBlob.h"
#include "platform/fb/FbRow.h"

namespace fb {
namespace {

// Copies instead of casting the pointer, so the message bytes need no particular alignment for T.
template <class T>
T Load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Gives 1 for n of zero or less; n may be at most 18, the largest power of ten that fits 64 bits.
std::int64_t Pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// An exact number with its scale as decimal text.
std::string ScaledText(std::int64_t v, int scale) {
    // A positive scale appends zeros: 12 with scale 2 gives "1200".
    if (scale >= 0)
        return std::to_string(v) + std::string(static_cast<std::size_t>(scale), '0');
    std::int64_t div = Pow10(-scale);
    std::string sign = v < 0 ? "-" : "";
    // Negating in unsigned arithmetic also covers the smallest 64-bit value, which has no positive
    // counterpart.
    std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string frac = std::to_string(mag % static_cast<std::uint64_t>(div));
    // The fraction is padded to the full scale: -5 with scale -2 has magnitude 5, fraction "05"
    // and becomes "-0.05". The sign is kept apart because the whole part, 0, could not carry it.
    frac.insert(0, static_cast<std::size_t>(-scale) - frac.size(), '0');
    return sign + std::to_string(mag / static_cast<std::uint64_t>(div)) + "." + frac;
}

std::string Trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    std::size_t e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string DateText(ISC_DATE d) {
    unsigned y, m, day;
    detail::Util()->decodeDate(d, &y, &m, &day);
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", y, m, day);
    return text;
}

std::string TimeText(ISC_TIME t) {
    unsigned h, mi, s, frac;
    detail::Util()->decodeTime(t, &h, &mi, &s, &frac);
    char text[24];
    // The last part counts ten-thousandths of a second, hence four digits.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%04u", h, mi, s, frac);
    return text;
}

}  // namespace

const Column& Field::Info() const {
    return row_->columns[index_];
}

bool Field::IsNull() const {
    if (!row_->hasRow)
        throw Error("No current row");
    return row_->IsNull(index_);
}

std::string Field::AsString() const {
    if (IsNull())
        return {};
    const Column& c = Info();
    const unsigned char* p = row_->Data(index_);
    switch (c.type) {
        case sqltype::Text:
            return std::string(reinterpret_cast<const char*>(p), c.length);
        case sqltype::Varying:
            // A VARYING value starts with a 16-bit byte count, and only that many bytes after it
            // are valid.
            return std::string(reinterpret_cast<const char*>(p) + 2, Load<std::uint16_t>(p));
        case sqltype::Short:
            return ScaledText(Load<std::int16_t>(p), c.scale);
        case sqltype::Long:
            return ScaledText(Load<std::int32_t>(p), c.scale);
        case sqltype::Int64:
            return ScaledText(Load<std::int64_t>(p), c.scale);
        case sqltype::Float:
        case sqltype::Double: {
            char text[32];
            double v = c.type == sqltype::Float ? Load<float>(p) : Load<double>(p);
            // Writes the shortest digits that read back as the same double. A Float is widened
            // first, so a stored 0.1 shows as 0.10000000149011612.
            auto r = std::to_chars(text, text + sizeof text, v);
            return std::string(text, r.ptr);
        }
        case sqltype::Boolean:
            return *p ? "true" : "false";
        case sqltype::Date:
            return DateText(Load<ISC_DATE>(p));
        case sqltype::Time:
            return TimeText(Load<ISC_TIME>(p));
        case sqltype::Timestamp: {
            auto ts = Load<ISC_TIMESTAMP>(p);
            return DateText(ts.timestamp_date) + " " + TimeText(ts.timestamp_time);
        }
        case sqltype::Blob:
            // The message holds only the blob's id, so each call fetches the contents again
            // through the row's attachment and transaction.
            return detail::Guard([&] {
                return detail::ReadBlob(row_->attachment.get(), row_->transaction.get(),
                                        Load<ISC_QUAD>(p));
            });
        default:
            throw Error("Field " + c.alias + " cannot be read as text");
    }
}

double Field::AsDouble() const {
    if (IsNull())
        return 0;
    const Column& c = Info();
    const unsigned char* p = row_->Data(index_);
    switch (c.type) {
        case sqltype::Float:
            return Load<float>(p);
        case sqltype::Double:
            return Load<double>(p);
        case sqltype::Short:
        case sqltype::Long:
        case sqltype::Int64:
            // The scale is the power of ten to apply: 12345 with scale -2 gives about 123.45.
            return static_cast<double>(AsInt64Unscaled()) * std::pow(10.0, c.scale);
        default: {
            std::string text = Trimmed(AsString());
            double v = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            // The whole trimmed text must be a number; empty text, trailing characters or a
            // leading plus sign raise.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size())
                throw Error("'" + text + "' is not a valid floating point value");
            return v;
        }
    }
}

// Expects a non-null value of type Short, Long or Int64, which both callers establish first; the
// default branch reads eight bytes whatever the type.
std::int64_t Field::AsInt64Unscaled() const {
    const Column& c = Info();
    const unsigned char* p = row_->Data(index_);
    switch (c.type) {
        case sqltype::Short:
            return Load<std::int16_t>(p);
        case sqltype::Long:
            return Load<std::int32_t>(p);
        default:
            return Load<std::int64_t>(p);
    }
}

std::int64_t Field::AsInt64() const {
    if (IsNull())
        return 0;
    const Column& c = Info();
    switch (c.type) {
        case sqltype::Short:
        case sqltype::Long:
        case sqltype::Int64: {
            std::int64_t v = AsInt64Unscaled();
            if (c.scale >= 0)
                return v * Pow10(c.scale);
            std::int64_t div = Pow10(-c.scale);
            std::int64_t q = v / div, r = v % div;
            // With scale -2, -250 gives q -2 and r -50; twice 50 reaches 100, so the result is -3,
            // while 249 stays 2. The direction comes from v because q may be 0, as for -0.5.
            if (2 * std::abs(r) >= div)  // round half away from zero
                q += v < 0 ? -1 : 1;
            return q;
        }
        case sqltype::Float:
        case sqltype::Double:
            // llround also rounds halves away from zero, matching the scaled integers above.
            return static_cast<std::int64_t>(std::llround(AsDouble()));
        case sqltype::Boolean:
            return *row_->Data(index_) ? 1 : 0;
        default: {
            std::string text = Trimmed(AsString());
            std::int64_t v = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            // Text with a decimal part such as "12.0" is refused too, since parsing stops at the
            // point.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size())
                throw Error("'" + text + "' is not a valid integer value");
            return v;
        }
    }
}

std::int32_t Field::AsInteger() const {
    std::int64_t v = AsInt64();
    // Narrowing is checked after scaling and rounding, so the limits apply to the final value.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        throw Error("Integer overflow reading field " + Info().alias);
    return static_cast<std::int32_t>(v);
}

}  // namespace fb
