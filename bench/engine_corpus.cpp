// Reading a corpus of realistic files: ours against the floor (what any
// reader must do: open, read the header and the tag, write the picture bytes
// into a file, close) and against TagLib. Each case reads one file of the
// corpus per iteration, going round it, so the time is per file.
#include "id3v2/Idtag24.h"
#include "support/mpegframes.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using tagvane::ID3v24;

namespace {

// Removed with its files when the run ends.
const fs::path &folder() {
    // A function-local static, so the folder is made on the first call and the same folder serves
    // every case of this file.
    static const tagtest::TempFolder dir("bench-corpus");
    return dir.path;
}

std::string pictures() {
    // Built once on the first call: the picture folder is created under the run's folder, and its
    // path gets a trailing slash so callers can append a file name directly.
    static const std::string path = [] {
        fs::create_directories(folder() / "pictures");
        return (folder() / "pictures").string() + "/";
    }();
    return path;
}

// One file of the corpus and where its picture's bytes lie.
struct CorpusFile {
    std::string path;
    // Counted from the start of the file, including the 10-byte tag header; stays zero, like
    // pictureSize, when the file has no picture.
    uint64_t pictureOffset = 0;
    // Zero means the file has no picture, and floorRead then writes no picture file.
    uint64_t pictureSize = 0;
    std::string pictureName; // as the reader names the first picture
};

// Four bytes, most significant first, as ID3v2.3 stores frame sizes; 300 gives 00 00 01 2C.
std::string be32(uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}
// Seven bits per byte with the top bit clear, so at most 2^28 - 1; 300 = 2 * 128 + 44 gives 00 00
// 02 2C.
std::string syncsafe(uint32_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
            static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}

// A frame header of the given version: ID, size, and flags from 2.3 on.
std::string frameHeader(int major, const std::string &id, uint32_t size) {
    // Version 2.2: a three-letter ID and a three-byte big-endian size with no flags, six bytes in
    // all; size bits above 24 are dropped.
    if (major == 2)
        return id + std::string{static_cast<char>(size >> 16), static_cast<char>(size >> 8), static_cast<char>(size)};
    // 2.3 and 2.4 share the ten-byte layout and differ only in how the size is coded; both flag
    // bytes are zero.
    return id + (major == 4 ? syncsafe(size) : be32(size)) + std::string(2, '\0');
}

// Text frames as taggers write them, in the IDs of each version.
struct TextId {
    // The same frame under its 2.4, 2.3 and 2.2 ID; the recording date is the one row whose 2.4
    // and 2.3 IDs differ.
    const char *v24, *v23, *v22;
};
// 25 rows, taken in order: a file with n text frames uses the first n rows, so the highest pick of
// 25 uses them all.
constexpr TextId TextIds[] = {
    {"TIT2", "TIT2", "TT2"}, {"TPE1", "TPE1", "TP1"}, {"TALB", "TALB", "TAL"}, {"TRCK", "TRCK", "TRK"},
    {"TCON", "TCON", "TCO"}, {"TDRC", "TYER", "TYE"}, {"TPE2", "TPE2", "TP2"}, {"TCOM", "TCOM", "TCM"},
    {"TPOS", "TPOS", "TPA"}, {"TENC", "TENC", "TEN"}, {"TSSE", "TSSE", "TSS"}, {"TCOP", "TCOP", "TCR"},
    {"TPUB", "TPUB", "TPB"}, {"TBPM", "TBPM", "TBP"}, {"TKEY", "TKEY", "TKE"}, {"TLAN", "TLAN", "TLA"},
    {"TIT3", "TIT3", "TT3"}, {"TOAL", "TOAL", "TOT"}, {"TOPE", "TOPE", "TOA"}, {"TEXT", "TEXT", "TXT"},
    {"TIT1", "TIT1", "TT1"}, {"TPE3", "TPE3", "TP3"}, {"TPE4", "TPE4", "TP4"}, {"TMED", "TMED", "TMT"},
    {"TLEN", "TLEN", "TLE"},
};

// Writes count files into the run's folder and returns where each file's picture lies. The seed
// fixes the sequence of draws, so the corpus repeats between runs built with the same standard
// library.
std::vector<CorpusFile> makeCorpus(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // 512 KiB of random bytes that pictures are cut from, so picture content is not a short
    // repeated pattern.
    std::string noise(512 * 1024, '\0');
    for (char &c : noise)
        c = static_cast<char>(random());
    // One block of audio, written after every file's tag.
    const std::string audio = tagtest::mpegAudio(16 * 1024);
    std::vector<CorpusFile> corpus;
    for (size_t i = 0; i < count; ++i) {
        // Versions rotate by index: files 0, 3, 6 are 2.2; files 1, 4, 7 are 2.3; files 2, 5, 8
        // are 2.4.
        const int major = i % 3 == 0 ? 2 : i % 3 == 1 ? 3 : 4;
        std::string frames;
        // Between 10 and 25 text frames, which stays within the 25 rows of TextIds.
        const int texts = pick(10, 25);
        for (int t = 0; t < texts; ++t) {
            const TextId &id = TextIds[t];
            // A leading zero byte selects ISO-8859-1 text; up to 30 extra letters vary frame sizes
            // from file to file.
            const std::string value = std::string(1, '\0') + "Value " + std::to_string(t) + " of file " +
                                      std::to_string(i) + std::string(static_cast<size_t>(pick(0, 30)), 'x');
            frames += frameHeader(major,
                                  major == 4   ? id.v24
                                  : major == 3 ? id.v23
                                               : id.v22,
                                  static_cast<uint32_t>(value.size())) +
                      value;
        }
        // Encoding byte, three-letter language, an empty description ended by a zero byte, then
        // the text.
        const std::string comment = std::string(1, '\0') + "eng" + std::string(1, '\0') + "Ripped for the bench";
        frames += frameHeader(major, major == 2 ? "COM" : "COMM", static_cast<uint32_t>(comment.size())) + comment;
        CorpusFile f;
        f.path = (folder() / ("file" + std::to_string(i) + ".mp3")).string();
        // Draws 0 to 9 and keeps 0 to 6, so about seven files in ten carry a picture.
        const bool cover = pick(0, 9) < 7;
        if (cover) {
            // 30 to 500 KiB; since from is at most 12 KiB, from + bytes - 4 is at most 524284 and
            // stays within the 524288 bytes of noise.
            const size_t bytes = static_cast<size_t>(pick(30, 500)) * 1024;
            const size_t from = static_cast<size_t>(pick(0, 12 * 1024));
            // Four fixed lead bytes plus bytes - 4 of noise, so image.size() equals bytes.
            std::string image = "\xFF\xD8\xFF\xE0" + noise.substr(from, bytes - 4);
            // The fields before the picture bytes: encoding, then a three-letter format for 2.2 or
            // a zero-ended MIME type for 2.3 and 2.4, then the picture type byte and an empty
            // zero-ended description; 6 or 14 bytes in all.
            const std::string fixed =
                major == 2 ? std::string(1, '\0') + "JPG" + '\x03' + std::string(1, '\0')
                           : std::string(1, '\0') + "image/jpeg" + std::string(1, '\0') + '\x03' + std::string(1, '\0');
            const std::string header =
                frameHeader(major, major == 2 ? "PIC" : "APIC", static_cast<uint32_t>(fixed.size() + image.size()));
            // Tag header, the frames so far, this frame's header, then its fixed fields: for a 2.4
            // file with 2000 bytes of frames before it, 10 + 2000 + 10 + 14 = 2034.
            f.pictureOffset = 10 + frames.size() + header.size() + fixed.size();
            f.pictureSize = image.size();
            // Every picture file of the floor case gets this one name, so each read replaces the
            // previous read's file.
            f.pictureName = "1image.jpg";
            frames += header + fixed + image;
        }
        // 0 to 4096 bytes of zero padding, counted in the tag size like the frames.
        frames += std::string(static_cast<size_t>(pick(0, 4096)), '\0');
        // Tag header: ID3, the major version, a zero revision byte, zero flags, then the syncsafe
        // size of everything after the header.
        const std::string tag = std::string("ID3") + static_cast<char>(major) + std::string(2, '\0') +
                                syncsafe(static_cast<uint32_t>(frames.size())) + frames;
        // The stream is a temporary, so each file is closed before the next one is made.
        std::ofstream(f.path, std::ios::binary | std::ios::trunc) << tag << audio;
        corpus.push_back(std::move(f));
    }
    return corpus;
}

const std::vector<CorpusFile> &corpus() {
    // Each corpus case calls this before its timed loop, so writing the 2000 files is never timed.
    static const std::vector<CorpusFile> files = makeCorpus(2000, 15);
    return files;
}

// A small tag of ten text frames and some padding, nothing else.
const CorpusFile &tenFrames() {
    // Built once: a 2.4 tag with the first ten TextIds rows, 1 KiB of padding and no picture, so
    // pictureSize stays zero.
    static const CorpusFile file = [] {
        std::string frames;
        for (int t = 0; t < 10; ++t) {
            const std::string value = std::string(1, '\0') + "Value " + std::to_string(t) + " of a small tag";
            frames += frameHeader(4, TextIds[t].v24, static_cast<uint32_t>(value.size())) + value;
        }
        frames += std::string(1024, '\0');
        CorpusFile f;
        f.path = (folder() / "ten-frames.mp3").string();
        std::ofstream(f.path, std::ios::binary | std::ios::trunc)
            << "ID3" << '\x04' << std::string(2, '\0') << syncsafe(static_cast<uint32_t>(frames.size())) << frames
            << tagtest::mpegAudio(16 * 1024);
        return f;
    }();
    return file;
}

// The least any reader does for a file: the header, the tag in one read, the
// picture's bytes into a fresh file of the picture folder.
void floorRead(const CorpusFile &f, std::vector<char> &buffer) {
    // A failed open or short read aborts the run, so a case never times a partial read.
    const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
    char header[10];
    if (fd < 0 || ::read(fd, header, 10) != 10)
        std::abort();
    // Decodes the syncsafe tag size from header bytes 6 to 9, the inverse of syncsafe().
    const size_t size = (size_t{static_cast<uint8_t>(header[6])} << 21) |
                        (size_t{static_cast<uint8_t>(header[7])} << 14) |
                        (size_t{static_cast<uint8_t>(header[8])} << 7) | size_t{static_cast<uint8_t>(header[9])};
    // The buffer is reused between calls; resize does not release capacity, so after the largest
    // tag no further allocation is needed.
    buffer.resize(size);
    // One read for the whole tag; a short read aborts rather than looping.
    if (::read(fd, buffer.data(), size) != static_cast<ssize_t>(size))
        std::abort();
    if (f.pictureSize > 0) {
        // A fresh file each time: rewriting a truncated one makes the file
        // system flush it at the close.
        const std::string name = pictures() + f.pictureName;
        ::unlink(name.c_str());
        // O_EXCL can succeed here only because the name was just unlinked; a failed open or short
        // write aborts.
        const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // The buffer starts after the 10-byte header, while pictureOffset counts from the start of
        // the file, hence the minus 10.
        if (out < 0 ||
            ::write(out, buffer.data() + (f.pictureOffset - 10), f.pictureSize) != static_cast<ssize_t>(f.pictureSize))
            std::abort();
        ::close(out);
    }
    ::close(fd);
}

// Goes round the corpus one file per iteration, wrapping after the last, so the time is an average
// over all files.
void BM_CorpusRead_floor(benchmark::State &state) {
    const auto &files = corpus();
    std::vector<char> buffer;
    size_t i = 0;
    for (auto _ : state) {
        floorRead(files[i], buffer);
        i = (i + 1) % files.size();
    }
}

void BM_CorpusRead_ours(benchmark::State &state) {
    const auto &files = corpus();
    // One reader object is reused; each iteration only points it at the next file.
    ID3v24 t;
    size_t i = 0;
    for (auto _ : state) {
        t.FileName = files[i].path;
        t.ReadTag(pictures(), false);
        // Keeps the title that was read observable, so the read cannot be optimised away.
        benchmark::DoNotOptimize(t.Title.data());
        i = (i + 1) % files.size();
    }
}

// The same work: the tag's values, and the picture into a file of its own.
void BM_CorpusRead_taglib(benchmark::State &state) {
    const auto &files = corpus();
    const std::string name = pictures() + "taglib.jpg";
    size_t i = 0;
    for (auto _ : state) {
        // The false leaves audio properties unread, so only the tag is parsed.
        TagLib::MPEG::File f(files[i].path.c_str(), false);
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag();
        benchmark::DoNotOptimize(tag->title());
        // Every APIC frame is written to the same name, each replacing the previous file.
        for (auto *frame : tag->frameList("APIC")) {
            const TagLib::ByteVector data = static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)->picture();
            std::remove(name.c_str()); // a fresh file each time, as the others do
            std::FILE *out = std::fopen(name.c_str(), "wb");
            std::fwrite(data.data(), 1, data.size(), out);
            std::fclose(out);
        }
        i = (i + 1) % files.size();
    }
}

void BM_TenFrameRead_floor(benchmark::State &state) {
    // This file has no picture, so floorRead stops after reading the tag.
    const CorpusFile &f = tenFrames();
    std::vector<char> buffer;
    for (auto _ : state)
        floorRead(f, buffer);
}

void BM_TenFrameRead_ours(benchmark::State &state) {
    ID3v24 t;
    // Set once outside the loop, since the same file is read every time.
    t.FileName = tenFrames().path;
    for (auto _ : state) {
        t.ReadTag(pictures(), false);
        benchmark::DoNotOptimize(t.Title.data());
    }
}

void BM_TenFrameRead_taglib(benchmark::State &state) {
    const std::string path = tenFrames().path;
    for (auto _ : state) {
        // The file object is built and destroyed every iteration, so opening and closing are timed
        // along with the parse.
        TagLib::MPEG::File f(path.c_str(), false);
        benchmark::DoNotOptimize(f.ID3v2Tag()->title());
    }
}

// MinTime(3) keeps each corpus case running at least three seconds, enough to go round many files.
BENCHMARK(BM_CorpusRead_floor)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_CorpusRead_ours)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_CorpusRead_taglib)->Unit(benchmark::kMicrosecond)->MinTime(3);
// The small-tag cases use the default minimum time.
BENCHMARK(BM_TenFrameRead_floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenFrameRead_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenFrameRead_taglib)->Unit(benchmark::kMicrosecond);

} // namespace
