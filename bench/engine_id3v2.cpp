// ID3v2 engine against TagLib on the same files in the same run. Each case
// exists as ".../ours" and ".../taglib"; the main in engine_id3v2_main.cpp
// prints the ratios.
#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "platform/journal.h"
#include "support/mpegframes.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using tagvane::ID3v24;

namespace {

// Removed with its files when the run ends.
const fs::path &folder() {
    // A function-local static, so the folder is made once and the same folder serves every case of
    // this file.
    static const tagtest::TempFolder dir("bench-id3v2");
    return dir.path;
}

// Path of a name inside the run's folder.
std::string file(const std::string &name) {
    return (folder() / name).string();
}
// Rebuilt on every call, with a trailing slash so a file name can be appended.
std::string pictures() {
    return file("pictures") + "/";
}

// Byte i is (i * 131 + seed) mod 251, so values run 0 to 250 and repeat every 251 bytes; with seed
// 3, bytes 0 and 1 are 3 and 134.
std::string bytesOf(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed) % 251);
    return s;
}

// Creates or empties the file and writes the bytes; the stream closes at the end of the statement.
void writeBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes a tag with our own writer: 40 text values, 3 comments, one picture.
void makeTagged(const std::string &path, size_t pictureBytes, size_t audioBytes) {
    // Starts from a file holding only audio, so the tag written below is the file's only tag.
    writeBytes(path, tagtest::mpegAudio(audioBytes));
    // One source file per picture size; files of the same picture size share it.
    const std::string picture = file("source-" + std::to_string(pictureBytes) + ".jpg");
    {
        std::ofstream out(picture, std::ios::binary | std::ios::trunc);
        // Written from a 1 MiB block in full pieces, with a shorter last piece: 300 KiB is one
        // write of 307200 bytes, and 20 MiB is twenty full writes.
        const std::string block = bytesOf(1 << 20, 3);
        for (size_t left = pictureBytes; left > 0;) {
            const size_t n = std::min(left, block.size());
            out.write(block.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
    }
    ID3v24 t;
    t.FileName = path;
    // The read comes before any value is set, so the values below are applied to what was read
    // from the untagged file.
    t.ReadTag(pictures(), true);
    // 36 text fields; with the four URLs below, they make the 40 values.
    std::string *values[] = {&t.Album,
                             &t.Band,
                             &t.BeatsPerMinute,
                             &t.Composer,
                             &t.Conductor,
                             &t.ContentGroup,
                             &t.ContentType,
                             &t.Copyright,
                             &t.EncodedBy,
                             &t.InitialKey,
                             &t.Language,
                             &t.LeadPerformer,
                             &t.OrigAlbum,
                             &t.OrigArtist,
                             &t.OrigTextWriter,
                             &t.OrigTime,
                             &t.PartOfSet,
                             &t.Publisher,
                             &t.RecordTime,
                             &t.Remixer,
                             &t.SubTitle,
                             &t.TextWriter,
                             &t.Title,
                             &t.TrackNum,
                             &t.AlbumSort,
                             &t.Mood,
                             &t.PerformerSort,
                             &t.RelaseTime,
                             &t.SubTitleOfSet,
                             &t.TagTime,
                             &t.TitleSort,
                             &t.FileOwner,
                             &t.Produced,
                             &t.EncodingTime,
                             &t.InternetRadioName,
                             &t.InternetRadioOwner};
    int n = 0;
    for (std::string *v : values)
        *v = "Value number " + std::to_string(++n) + " of this typical tag";
    t.ArtistUrl = "http://artist.example/";
    t.AudioUrl = "http://audio.example/";
    t.PublisherUrl = "http://publisher.example/";
    t.CommercialUrl = "http://shop.example/";
    // Three comments at positions 1 to 3, each with a zero-ended description and 200 letters of
    // text.
    for (int i = 1; i <= 3; ++i)
        t.SetComment("comment " + std::to_string(i) + std::string(1, '\0'), "eng", std::string(200, 'c'), i);
    // The picture is given as the source file's path.
    t.SetPicture(std::string(1, '\0'), "Cover (front)", "image/jpeg" + std::string(1, '\0'), picture, 1);
    // One write of everything set above.
    t.WriteTag();
}

const std::string &typical() {
    // Built on first use, which happens before the case's timed loop: a 300 KiB picture and 4 MiB
    // of audio.
    static const std::string path = [] {
        std::string p = file("typical.mp3");
        makeTagged(p, 300 * 1024, 4 << 20);
        return p;
    }();
    return path;
}

const std::string &bigPicture() {
    // A 20 MiB picture with 1 MiB of audio, to time a read dominated by one large picture.
    static const std::string path = [] {
        std::string p = file("picture20.mp3");
        makeTagged(p, 20 << 20, 1 << 20);
        return p;
    }();
    return path;
}

void oursRead(benchmark::State &state, const std::string &path) {
    // One object reads the same file every iteration.
    ID3v24 t;
    t.FileName = path;
    for (auto _ : state) {
        t.ReadTag(pictures(), false);
        benchmark::DoNotOptimize(t.Title.data());
    }
}

// The same work: the tag's values, and the picture into a file of its own.
void taglibRead(benchmark::State &state, const std::string &path) {
    for (auto _ : state) {
        // Opening with false parses the tag without reading audio properties.
        TagLib::MPEG::File f(path.c_str(), false);
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag();
        benchmark::DoNotOptimize(tag->title());
        for (auto *frame : tag->frameList("APIC")) {
            auto *picture = static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame);
            const TagLib::ByteVector data = picture->picture();
            // Every picture goes to one name under the pictures folder, replacing the previous
            // file.
            const std::string name = file("pictures/taglib.jpg");
            std::remove(name.c_str()); // as ours does, a fresh file each time
            std::FILE *out = std::fopen(name.c_str(), "wb");
            std::fwrite(data.data(), 1, data.size(), out);
            std::fclose(out);
        }
    }
}

void BM_ReadTypical_ours(benchmark::State &s) {
    // typical() runs before oursRead's loop starts, so making the file is not timed.
    oursRead(s, typical());
}
void BM_ReadTypical_taglib(benchmark::State &s) {
    taglibRead(s, typical());
}
void BM_Read20MBPicture_ours(benchmark::State &s) {
    oursRead(s, bigPicture());
}
void BM_Read20MBPicture_taglib(benchmark::State &s) {
    taglibRead(s, bigPicture());
}

// Writing a changed title into a tag with room for it.
const std::string &inPlaceFile() {
    // Built once: a typical file whose tag is then grown by writing a 64 KiB Mood value.
    static const std::string path = [] {
        std::string p = file("inplace.mp3");
        makeTagged(p, 300 * 1024, 4 << 20);
        // Give the tag room: grow it once with a long value, then drop the value.
        ID3v24 t;
        t.FileName = p;
        // Pictures of this setup read go to a folder of their own.
        t.ReadTag(pictures() + "setup/", false);
        t.Mood = std::string(64 * 1024, 'm');
        t.WriteTag();
        return p;
    }();
    return path;
}

void BM_WriteInPlace_ours(benchmark::State &state) {
    ID3v24 t;
    t.FileName = inPlaceFile();
    // Read once, outside the loop; clearing the 64 KiB Mood makes each written tag far smaller
    // than the tag the file holds.
    t.ReadTag(pictures() + "inplace/", false);
    t.Mood.clear();
    int n = 0;
    for (auto _ : state) {
        // A new title every iteration, so every write changes the file.
        t.Title = "Title " + std::to_string(++n);
        t.WriteTag();
    }
}

void BM_WriteInPlace_taglib(benchmark::State &state) {
    // Works on its own copy, so its writes never touch the file the ours case writes.
    const std::string path = file("inplace-taglib.mp3");
    fs::copy_file(inPlaceFile(), path, fs::copy_options::overwrite_existing);
    int n = 0;
    for (auto _ : state) {
        TagLib::MPEG::File f(path.c_str(), false);
        f.ID3v2Tag()->setTitle(("Title " + std::to_string(++n)).c_str());
        // Only the ID3v2 tag is saved, and StripNone keeps any other tags.
        f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
    }
}

// A 10 MB file whose small tag has to grow.
const std::string &growSource() {
    static const std::string path = [] {
        std::string p = file("grow-source.mp3");
        // The header's size bytes 00 00 00 40 give a syncsafe size of 64, matching the 64 zero
        // bytes after it; 10 MiB of audio follows.
        writeBytes(p, std::string("ID3\x04\0\0\0\0\0\x40", 10) + std::string(64, '\0') + tagtest::mpegAudio(10 << 20));
        return p;
    }();
    return path;
}

// 20000 bytes, far more than the 64 bytes of padding, so writing it forces the tag to grow.
const std::string LongText(20000, 'g');

void BM_WriteGrow10MB_ours(benchmark::State &state) {
    const std::string path = file("grow.mp3");
    ID3v24 t;
    t.FileName = path;
    for (auto _ : state) {
        state.PauseTiming();
        // Copying is excluded from timing; every iteration starts from the small tag, and only the
        // read and the growing write are timed.
        fs::copy_file(growSource(), path, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        t.ReadTag(pictures(), false);
        // A tag at the start of the file can only grow by moving the 10 MiB of audio after it.
        t.Title = LongText;
        t.WriteTag();
    }
}

void BM_WriteGrow10MB_taglib(benchmark::State &state) {
    const std::string path = file("grow-taglib.mp3");
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(growSource(), path, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        TagLib::MPEG::File f(path.c_str(), false);
        // ID3v2Tag(true) creates a tag when the file has none.
        f.ID3v2Tag(true)->setTitle(LongText.c_str());
        f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
    }
}

// After a tag has grown once, the next ordinary edit (a changed title, an
// added comment) should be written in place: the counter "in_place" is 1 when
// the file kept its size, and the time is that of an in-place write.
void BM_EditAfterGrow10MB_ours(benchmark::State &state) {
    const std::string path = file("edit-after-grow.mp3");
    ID3v24 t;
    t.FileName = path;
    // Starts at 1 and drops to 0 for good once any iteration changes the file's size.
    double inPlace = 1;
    for (auto _ : state) {
        // Untimed setup: copy the source, grow its tag once, and note the grown size.
        state.PauseTiming();
        fs::copy_file(growSource(), path, fs::copy_options::overwrite_existing);
        t.ReadTag(pictures(), false);
        t.Title = LongText;
        t.WriteTag();
        const auto grown = fs::file_size(path);
        state.ResumeTiming();
        // The timed part: a fresh read, a longer title, one more comment, then the write.
        t.ReadTag(pictures(), false);
        t.Title = LongText + " (live)";
        // Count + 1 places the new comment after those already read.
        t.SetComment(std::string(1, '\0'), "eng", "an added comment", t.CommentList.Count + 1);
        t.WriteTag();
        // The size check is excluded from timing as well.
        state.PauseTiming();
        if (fs::file_size(path) != grown)
            inPlace = 0;
        state.ResumeTiming();
    }
    // Reported once, after all iterations.
    state.counters["in_place"] = inPlace;
}

void BM_EditAfterGrow10MB_taglib(benchmark::State &state) {
    const std::string path = file("edit-after-grow-taglib.mp3");
    double inPlace = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(growSource(), path, fs::copy_options::overwrite_existing);
        {
            TagLib::MPEG::File f(path.c_str(), false);
            f.ID3v2Tag(true)->setTitle(LongText.c_str());
            f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
        }
        // Size after TagLib's own growing save, the baseline for its in-place check.
        const auto grown = fs::file_size(path);
        state.ResumeTiming();
        {
            TagLib::MPEG::File f(path.c_str(), false);
            f.ID3v2Tag(true)->setTitle((LongText + " (live)").c_str());
            f.ID3v2Tag(true)->setComment("an added comment");
            f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
        }
        state.PauseTiming();
        if (fs::file_size(path) != grown)
            inPlace = 0;
        state.ResumeTiming();
    }
    state.counters["in_place"] = inPlace;
}

// "Write for all" over 1,000 files whose tags have room: for each file the
// header-only read, the ID3v2 tag written in place and the ID3v1 block
// overwritten, as the window's batch does. One iteration writes all files.
const std::vector<std::string> &batchFiles() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        fs::create_directories(folder() / "batch");
        // Size bytes 00 00 20 00 give 32 * 128 = 4096, matching the 4096 zero bytes after the
        // header.
        const std::string tagged = std::string("ID3\x04\0\0\0\0\x20\0", 10) + std::string(4096, '\0');
        // A 128-byte ID3v1 block, TAG followed by zeros.
        std::string block(128, '\0');
        block.replace(0, 3, "TAG");
        for (int i = 0; i < 1000; ++i) {
            out.push_back((folder() / "batch" / ("song" + std::to_string(i) + ".mp3")).string());
            // Each file holds the tag, 64 KiB of audio, then the ID3v1 block at the end.
            writeBytes(out.back(), tagged + tagtest::mpegAudio(64 * 1024) + block);
        }
        return out;
    }();
    return paths;
}

// Argument 1: with the write journal the window keeps (each write flushed
// to the disk with its undo record); 0: without one.
void BM_WriteForAll1000InPlace_ours(benchmark::State &state) {
    const auto &paths = batchFiles();
    // The 0 case passes an empty folder; the folder is set back to empty at the end.
    tagvane::journal::setFolder(state.range(0) != 0 ? (folder() / "journal").string() : std::string());
    ID3v24 t;
    tagvane::Id3v1 v1;
    // Values are set once, before the loop, and the same two objects are reused for every file.
    t.Title = "A title for every file";
    t.LeadPerformer = "An artist";
    t.Album = "An album";
    t.SetComment(std::string(1, '\0'), "eng", "A comment", 1);
    v1.Title = t.Title;
    v1.Artist = t.LeadPerformer;
    for (auto _ : state) {
        for (const std::string &path : paths) {
            tagvane::requireRegularFile(path, true);
            // Both objects are pointed at the same file before each read and write.
            t.FileName = v1.FileName = path;
            t.ReadTag(pictures(), true);
            t.WriteTag();
            v1.WriteTag();
        }
    }
    // 1000, so the time of one iteration divided by this gives the time per file.
    state.counters["files"] = static_cast<double>(paths.size());
    // Reset so that cases run after this one run without the journal.
    tagvane::journal::setFolder("");
}

// Returns the number after the line that starts with key in /proc/self/status, in kB for the
// memory lines, or -1 when no line starts with key.
long statusKb(const char *key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Peak memory while reading a 50 MB picture, above the memory in use before.
void BM_PeakMemory50MBPicture_ours(benchmark::State &state) {
    const std::string path = file("picture50.mp3");
    // Made in the case body, outside the loop, and removed at the end.
    makeTagged(path, 50 << 20, 1 << 20);
    ID3v24 t;
    t.FileName = path;
    long above = 0;
    for (auto _ : state) {
        // Resident size before the read; after the reset, the peak starts from about this size.
        const long before = statusKb("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the current size
        t.ReadTag(pictures(), false);
        // Peak minus starting size, in kB; divided by 1024 below to give MB.
        above = statusKb("VmHWM:") - before;
    }
    state.counters["peak_MB_above_start"] = static_cast<double>(above) / 1024.0;
    fs::remove(path);
}

// The same measurement for TagLib, which holds the picture in memory: shows
// that the measurement sees such a peak.
void BM_PeakMemory50MBPicture_taglib(benchmark::State &state) {
    // Same path as the ours case; each case makes and removes its own file.
    const std::string path = file("picture50.mp3");
    makeTagged(path, 50 << 20, 1 << 20);
    long above = 0;
    for (auto _ : state) {
        const long before = statusKb("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
        TagLib::MPEG::File f(path.c_str(), false);
        benchmark::DoNotOptimize(f.ID3v2Tag()->title());
        above = statusKb("VmHWM:") - before;
    }
    state.counters["peak_MB_above_start"] = static_cast<double>(above) / 1024.0;
    fs::remove(path);
}

BENCHMARK(BM_ReadTypical_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTypical_taglib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read20MBPicture_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read20MBPicture_taglib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInPlace_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteInPlace_taglib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteGrow10MB_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGrow10MB_taglib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAfterGrow10MB_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAfterGrow10MB_taglib)->Unit(benchmark::kMicrosecond);
// Runs twice: without the journal (0) and with it (1).
BENCHMARK(BM_WriteForAll1000InPlace_ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// A single iteration, so the peak is measured once; the 50 MB file is written outside the timed
// loop.
BENCHMARK(BM_PeakMemory50MBPicture_ours)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory50MBPicture_taglib)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
