#pragma once
#include <cstddef>
#include <string>

// A file mapped read-only into memory for as long as the object lives. Its pages are read when
// first touched, so a 20 MB font collection costs only the parts a face reads, and every read
// after the first is a memory access, not a call into the system. Where a file cannot be mapped,
// data() is null and the caller reads the file itself.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return _data; }
    std::size_t size() const { return _size; }

  private:
    void* _data = nullptr;
    std::size_t _size = 0;
};
