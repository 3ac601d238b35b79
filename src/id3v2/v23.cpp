// The ID3v2.3 frame reader: plain 32-bit frame sizes; only flag bit 0x80 skips
// a known frame. Kept frames are brought to version 2.4 on the way.
#include <cstring>
#include <optional>

#include "id3v2/framecodec.h"
#include "id3v2/reader.h"

namespace tagvane {

namespace {

KeptVerdict convert(KeptFrame &f, DateParts &date);

// CHAP and CTOC hold frames of their own, which need version 2.4 headers too.
// `fixed` is the length of the fields before them.
std::string convertEmbedded(const std::string &content, size_t fixed) {
    std::string out = content.substr(0, fixed);
    size_t at = fixed;
    while (content.size() - at >= 10 && content[at] != 0) {
        const auto *head = reinterpret_cast<const uint8_t *>(content.data() + at);
        KeptFrame sub;
        sub.id = content.substr(at, 4);
        const uint64_t size = plainSize(head + 4);
        sub.flags1 = head[8];
        const uint8_t flags2 = head[9];
        if (size > content.size() - at - 10)
            break; // cut off: the rest goes
        sub.content = content.substr(at + 10, static_cast<size_t>(size));
        at += 10 + static_cast<size_t>(size);
        DateParts ignored;
        if (flags2 != 0 || (sub.flags1 & 0x80) != 0 || !validFrameId(sub.id) || sub.content.empty() ||
            convert(sub, ignored) != KeptVerdict::Keep)
            continue;
        const auto s = EncodeSyncsafe(static_cast<uint32_t>(sub.content.size()));
        out += sub.id;
        out.append(reinterpret_cast<const char *>(s.data()), s.size());
        out += static_cast<char>(sub.flags1);
        out += static_cast<char>(sub.flags2);
        out += sub.content;
    }
    return out;
}

// The length of CHAP's or CTOC's own fields, or nothing when they are cut off.
std::optional<size_t> embeddedStart(const KeptFrame &f) {
    const std::string &c = f.content;
    size_t at = c.find('\0');
    if (at == std::string::npos)
        return std::nullopt;
    ++at; // element ID and its NUL
    if (f.id == "CHAP")
        return c.size() >= at + 16 ? std::optional<size_t>(at + 16) : std::nullopt;
    if (c.size() < at + 2)
        return std::nullopt;
    const int children = static_cast<uint8_t>(c[at + 1]);
    at += 2; // flags, entry count
    for (int i = 0; i < children; ++i) {
        const size_t nul = c.find('\0', at);
        if (nul == std::string::npos)
            return std::nullopt;
        at = nul + 1;
    }
    return at;
}

KeptVerdict convert(KeptFrame &f, DateParts &date) {
    if (f.id == "TSIZ" || f.id == "RVAD" || f.id == "EQUA" || f.id == "TRDA")
        return KeptVerdict::Drop; // no version 2.4 form
    if (f.id == "TYER" || f.id == "TDAT" || f.id == "TIME") {
        (f.id == "TYER" ? date.year : f.id == "TDAT" ? date.dayMonth : date.time) = firstDateValue(f.content);
        return KeptVerdict::Absorbed; // become one TDRC frame at the end
    }
    if (f.id == "TORY")
        f.id = "TDOR";
    else if (f.id == "IPLS")
        f.id = "TIPL";
    // Status flags: file alter preservation 0x40 -> 0x20, read only 0x20 -> 0x10.
    f.flags1 = static_cast<uint8_t>(((f.flags1 & 0x40) ? 0x20 : 0) | ((f.flags1 & 0x20) ? 0x10 : 0));
    if (f.id == "CHAP" || f.id == "CTOC") {
        if (auto fixed = embeddedStart(f))
            f.content = convertEmbedded(f.content, *fixed);
    }
    return KeptVerdict::Keep;
}

} // namespace

const VersionDescription Version23 = {"2.3", 3,    10,   4,       plainSize, &FrameMapRow::v23,
                                      0x80,  true, 0x80, convert, nullptr};

} // namespace tagvane
