// The ID3v2.2 frame reader: three-character IDs, 24-bit sizes, no flags, and
// only the single values of the frame map. Its other frames are brought to
// their version 2.4 form and kept; those without one are dropped.
#include <cctype>
#include <cstring>
#include <iterator>

#include "id3v2/reader.h"

namespace tagvane {

namespace {

uint64_t size24(const uint8_t *b) {
    return (uint64_t{b[0]} << 16) | (uint64_t{b[1]} << 8) | uint64_t{b[2]};
}

// Version 2.2 IDs and the version 2.4 IDs of the same frames.
constexpr const char *Ids22To24[][2] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"GEO", "GEOB"},
    {"IPL", "TIPL"}, {"LNK", "LINK"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"},
    {"REV", "RVRB"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"},
    {"TCO", "TCON"}, {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDY", "TDLY"}, {"TEN", "TENC"}, {"TFT", "TFLT"},
    {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"},
    {"TOL", "TOLY"}, {"TOR", "TDOR"}, {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"},
    {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRK", "TRCK"}, {"TS2", "TSO2"},
    {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSP", "TSOP"}, {"TSS", "TSSE"}, {"TST", "TSOT"}, {"TT1", "TIT1"},
    {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"UFI", "UFID"}, {"ULT", "USLT"},
    {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"},
    {"WXX", "WXXX"},
};

// PIC names its image format in three letters where APIC has a MIME type.
std::string mimeOf(std::string format) {
    for (char &c : format)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (format == "jpg")
        return "image/jpeg";
    if (format == "-->")
        return format; // a link to the picture, in both versions
    return "image/" + format;
}

KeptVerdict convert(KeptFrame &f, DateParts &date) {
    if (f.id == "TYE" || f.id == "TDA" || f.id == "TIM") {
        (f.id == "TYE" ? date.year : f.id == "TDA" ? date.dayMonth : date.time) = firstDateValue(f.content);
        return KeptVerdict::Absorbed; // become one TDRC frame at the end
    }
    const char *id24 = nullptr;
    for (const auto &pair : Ids22To24)
        if (f.id == pair[0])
            id24 = pair[1];
    if (id24 == nullptr)
        return KeptVerdict::Drop;
    // The picture's format became a MIME type as it was read (rewriteHead).
    if (f.id == "PIC" && f.content.size() < 5)
        return KeptVerdict::Drop;
    f.id = id24;
    f.flags1 = f.flags2 = 0;
    return KeptVerdict::Keep;
}

// PIC: encoding, image format (3), picture type, description, data; APIC
// has a MIME type and its NUL where the format was.
std::optional<std::string> rewriteHead(const std::string &id, const uint8_t *head, uint64_t size) {
    if (id != "PIC" || size < 5)
        return std::nullopt;
    return std::string(1, static_cast<char>(head[0])) +
           mimeOf(std::string(reinterpret_cast<const char *>(head) + 1, 3)) + std::string(1, '\0');
}

} // namespace

const VersionDescription Version22 = {"2.2", 2,     6,    3,       size24,     &FrameMapRow::v22,
                                      0x00,  false, 0x00, convert, rewriteHead};

} // namespace tagvane
