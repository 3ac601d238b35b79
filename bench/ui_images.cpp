// The images page of a file whose 20 MB cover has a description stored as
// UTF-16, so that the cover is kept as a frame of its own: the list rebuilt
// after a small picture of the model is deleted, and the page filled after a
// read (the cover written into the picture folder, the rows made). Besides
// the time, each case counts the bytes allocated while it runs, where a copy
// of the cover's bytes shows at once.

#include "id3v2/Idtag24.h"
#include "ui/imagespage.h"
#include "ui/tagprog1.h"
#include "ui/uiplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<size_t> allocatedBytes{0};

} // namespace

// Every allocation of the program is counted, Qt's included.
void *operator new(size_t n) {
    allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    if (void *p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void *operator new[](size_t n) {
    return operator new(n);
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr size_t coverSize = 20 * 1024 * 1024;

std::string syncsafe(size_t n) {
    return {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
}

// A version 2.4 tag holding one APIC frame: encoding 1, "image/jpeg", front
// cover, the description "表紙" in UTF-16 with its byte order mark, 20 MB of
// image bytes; then some audio.
std::string mp3WithUnicodeCover() {
    std::string content = "\x01image/jpeg";
    content += '\0';
    content += '\x03';
    content += std::string("\xFF\xFE\x68\x88\x19\x7D\0\0", 8);
    content += std::string(coverSize, '\x5A');
    const std::string frame = "APIC" + syncsafe(content.size()) + std::string(2, '\0') + content;
    const std::string header = std::string("ID3\x04\0\0", 6) + syncsafe(frame.size());
    return header + frame + std::string(4000, '\x55');
}

struct Fixture {
    QTemporaryDir root;
    QString smallPicture; // a picture of the model, beside the cover
    tagvane::ScriptedPlatform platform;
    std::unique_ptr<tagvane::TForm1> form;
    QTreeWidget *pictures = nullptr;

    Fixture() {
        QDir dir(root.path());
        dir.mkdir(QStringLiteral("program"));
        const QString mp3 = dir.filePath(QStringLiteral("cover.mp3"));
        QFile out(mp3);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray::fromStdString(mp3WithUnicodeCover()));
        out.close();
        smallPicture = dir.filePath(QStringLiteral("small.png"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(smallPicture);

        form = std::make_unique<tagvane::TForm1>(dir.filePath(QStringLiteral("program")), platform);
        form->show();
        form->openGivenPaths({mp3});
        form->leftTabChanged(tagvane::TForm1::IdTagTab);
        form->showSubPage(tagvane::TForm1::Images);
        QCoreApplication::processEvents();
        pictures = form->findChild<QTreeWidget *>(QStringLiteral("ListView5"));
    }

    // The small picture as the model's first, and the list filled anew.
    void addSmallPicture() const {
        form->tag24->SetPicture(std::string("small") + '\0', "Cover (front)", std::string("image/png") + '\0',
                                smallPicture.toStdString(), 1);
        fillPictures();
    }
    void fillPictures() const {
        pictures->clear();
        form->readpicture();
    }
};

void BM_ImagesPageRebuildWith20MBUnicodeCover(benchmark::State &state) {
    const Fixture f; // made for each run, so that the window ends before the application
    auto *deleteButton = f.form->findChild<QPushButton *>(QStringLiteral("pictureDeleteButton"));
    size_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.addSmallPicture();
        f.pictures->setCurrentItem(f.pictures->topLevelItem(0));
        QCoreApplication::processEvents(); // the chosen picture is shown
        const size_t before = allocatedBytes.load();
        state.ResumeTiming();
        deleteButton->click(); // the small picture goes, the list is rebuilt
        state.PauseTiming();
        allocated += allocatedBytes.load() - before;
        state.ResumeTiming();
    }
    if (f.pictures->topLevelItemCount() != 1 || f.form->tag24->PictureList.Count != 0)
        state.SkipWithError("the list does not hold the cover alone");
    state.counters["allocated_MB"] = double(allocated) / double(state.iterations()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImagesPageRebuildWith20MBUnicodeCover)->Unit(benchmark::kMillisecond);

void BM_ImagesPageFillWith20MBUnicodeCover(benchmark::State &state) {
    const Fixture f; // made for each run, so that the window ends before the application
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = allocatedBytes.load();
        f.fillPictures();
        allocated += allocatedBytes.load() - before;
    }
    if (f.pictures->topLevelItemCount() != 1)
        state.SkipWithError("the cover is not listed");
    state.counters["allocated_MB"] = double(allocated) / double(state.iterations()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImagesPageFillWith20MBUnicodeCover)->Unit(benchmark::kMillisecond);

} // namespace
