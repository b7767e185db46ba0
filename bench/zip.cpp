/*
 * Packs the files of a directory into a temporary ZIP archive and times reading all of it, with
 * the library and with libzip. Each side opens the archive anew on every run, so reading its
 * directory is part of the time, and returns the number of uncompressed bytes.
 */
#include <filesystem>
#include <memory>

#include <dazodade/dazodade.h>
#include <zip.h>

#include "bench/bench.h"

namespace bench {
namespace {

using namespace DAZodadeNS;

constexpr size_t kReadSize = 64 * 1024;

// An archive of the files in `directory`, which lasts as long as the program.
class Archive {
public:
  explicit Archive(const std::filesystem::path& directory)
      : path_(std::filesystem::temp_directory_path() / ZRUtfStr(ZRUUID().toString(false)).c_str()) {
    zip_t* archive = zip_open(path_.c_str(), ZIP_CREATE | ZIP_EXCL, nullptr);
    for (const auto& file : std::filesystem::directory_iterator(directory)) {
      // Subdirectories are left out of both the archive and contentSize_, so the size matches what
      // is read back.
      if (!file.is_regular_file()) continue;
      zip_file_add(archive, file.path().filename().c_str(),
                   zip_source_file(archive, file.path().c_str(), 0, 0), 0);
      contentSize_ += file.file_size();
    }
    // The sources are read here, not when they are added, so the files have to exist until now.
    zip_close(archive);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive() { std::filesystem::remove(path_); }

  size_t contentSize() const { return contentSize_; }

  uint64_t readAll() {
    uint64_t total = 0;
    const ZRZipFile archive(path_.c_str());
    for (unsigned i = 0; i < archive.getFileEntryCount(); ++i) {
      const std::unique_ptr<std::istream> in(archive.getFileEntry(i)->getUncompressedStream(true));
      while (const auto count = in->read(buffer_, kReadSize).gcount()) total += count;
    }
    return total;
  }

  uint64_t readAllWithPeer() {
    uint64_t total = 0;
    zip_t* archive = zip_open(path_.c_str(), ZIP_RDONLY, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      zip_file_t* in = zip_fopen_index(archive, i, 0);
      for (zip_int64_t count = 0; (count = zip_fread(in, buffer_, kReadSize)) > 0;) total += count;
      zip_fclose(in);
    }
    zip_discard(archive);
    return total;
  }

private:
  std::filesystem::path path_;
  size_t contentSize_ = 0;
  // Both sides read through this one buffer, so two reads of one archive must not overlap.
  char buffer_[kReadSize];
};

}  // namespace

void addZip(Table& table) {
  const Input directories[] = {
      {"web pages", kPythonManual + std::string("/c-api")},
      {"small files", "/usr/share/mime/application"},
  };
  for (const auto& [name, directory] : directories) {
    // Both lambdas share it, so the file is removed when the last of them is destroyed.
    const auto archive = std::make_shared<Archive>(directory);
    table.contests.push_back({"read a ZIP archive: " + name, "libzip", archive->contentSize(),
                              [archive] { return archive->readAll(); },
                              [archive] { return archive->readAllWithPeer(); }});
  }
}

}  // namespace bench
