/*
 * Converts text between Firebird character sets through iconv. Firebird names are first mapped to
 * iconv names, and pairs that need no change of bytes return early. The remaining texts are
 * converted in a loop that enlarges the output when it is full and steps over characters iconv
 * refuses, copying their bytes and recording where they landed.
 */
#include "schema/model/TextConversion.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>

#include "platform/text/AsciiCase.h"

namespace dbc {

namespace {

// Lets unique_ptr close the descriptor on every return path. The deleter runs for any non-null
// value, which includes the error value of iconv_open.
struct IconvCloser {
    void operator()(void* cd) const { ::iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// Built once, on the first call. The keys are upper case, so a name must be folded before the
// lookup.
const std::map<std::string, std::string>& NamedSets() {
    static const std::map<std::string, std::string> sets = {
        {"UTF8", "UTF-8"},           {"UNICODE_FSS", "UTF-8"},
        {"ASCII", "ASCII"},          {"WIN1250", "CP1250"},
        {"WIN1251", "CP1251"},       {"WIN1252", "CP1252"},
        {"WIN1253", "CP1253"},       {"WIN1254", "CP1254"},
        {"WIN1255", "CP1255"},       {"WIN1256", "CP1256"},
        {"WIN1257", "CP1257"},       {"WIN1258", "CP1258"},
        {"ISO8859_1", "ISO-8859-1"}, {"ISO8859_2", "ISO-8859-2"},
        {"ISO8859_3", "ISO-8859-3"}, {"ISO8859_4", "ISO-8859-4"},
        {"ISO8859_5", "ISO-8859-5"}, {"ISO8859_6", "ISO-8859-6"},
        {"ISO8859_7", "ISO-8859-7"}, {"ISO8859_8", "ISO-8859-8"},
        {"ISO8859_9", "ISO-8859-9"}, {"ISO8859_13", "ISO-8859-13"},
        {"DOS437", "CP437"},         {"DOS850", "CP850"},
        {"DOS852", "CP852"},         {"DOS857", "CP857"},
        {"DOS860", "CP860"},         {"DOS861", "CP861"},
        {"DOS863", "CP863"},         {"DOS865", "CP865"},
        {"DOS866", "CP866"},         {"KOI8R", "KOI8-R"},
        {"KOI8U", "KOI8-U"},
    };
    return sets;
}

// Expects an upper case name. An empty name counts as a set of plain bytes too.
bool TakesBytes(const std::string& upper) {
    return upper.empty() || upper == "NONE" || upper == "OCTETS" || upper == "BINARY";
}

// Length of the character starting at `lead` in the source set.
std::size_t CharLength(unsigned char lead, bool utf8) {
    // In UTF-8 a lead of 0xE2 gives 3. A stray continuation byte such as 0x82 gives 1, so the loop
    // in ConvertText moves past it alone.
    if (!utf8 || lead < 0xC0)
        return 1;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

// An unknown name also gives an empty text. ConvertText can take empty as unknown because it has
// already let the byte sets go through SameTextBytes.
std::string IconvCharSetName(const std::string& firebirdName) {
    const std::string upper = text::UpperAscii(firebirdName);
    if (TakesBytes(upper))
        return {};
    const auto it = NamedSets().find(upper);
    return it == NamedSets().end() ? std::string() : it->second;
}

bool SameTextBytes(const std::string& from, const std::string& to) {
    const std::string a = text::UpperAscii(from);
    const std::string b = text::UpperAscii(to);
    // Iconv names are compared, so UTF8 and UNICODE_FSS count as the same set.
    return TakesBytes(a) || TakesBytes(b) || IconvCharSetName(a) == IconvCharSetName(b);
}

// `text` is replaced only on success, and `unheld` is added to, not cleared.
bool ConvertText(std::string& text, const std::string& from, const std::string& to,
                 std::vector<TUnheldChar>& unheld, std::string& error) {
    if (SameTextBytes(from, to))
        return true;
    const std::string source = IconvCharSetName(from);
    const std::string target = IconvCharSetName(to);
    if (source.empty() || target.empty()) {
        error = "Unknown character set: " + (source.empty() ? from : to);
        return false;
    }
    IconvHandle cd(::iconv_open(target.c_str(), source.c_str()));
    if (cd.get() == reinterpret_cast<void*>(-1)) {
        // The error value is not a descriptor, so it is released before the closer could pass it
        // to iconv_close.
        cd.release();
        error = "Cannot convert from " + from + " to " + to;
        return false;
    }
    const bool utf8 = source == "UTF-8";
    std::string out;
    // A single-byte text grows at most threefold into UTF-8.
    out.resize(text.size() + text.size() / 2 + 16);
    char* in = text.data();
    std::size_t inLeft = text.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        // Computed anew in each round, because a resize may have moved the buffer. iconv itself
        // advances `in` and `inLeft`, so a round continues where the last one stopped.
        char* outp = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t done =
            ::iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &outp, &outLeft);
        used = out.size() - outLeft;
        if (done != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: keep the character's bytes and list it.
        std::size_t length = CharLength(static_cast<unsigned char>(*in), utf8);
        // A character cut off at the end has fewer bytes than its lead announces: 0xE2 0x82 as the
        // last two bytes gives 3, cut to 2.
        if (length > inLeft)
            length = inLeft;
        if (out.size() - used < length)
            out.resize(out.size() * 2 + length);
        unheld.push_back({used, std::string(in, length)});
        out.replace(used, length, in, length);
        used += length;
        in += length;
        inLeft -= length;
    }
    out.resize(used);
    // `in` points into `text` during the loop, so the result can be moved there only now.
    text = std::move(out);
    return true;
}

}  // namespace dbc
