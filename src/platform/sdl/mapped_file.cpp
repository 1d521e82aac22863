/*
 * Maps a whole file into memory in the constructor and unmaps it in the destructor; without mmap
 * on the platform, or when a step fails, the object stays empty and data() is null.
 */
#include "platform/sdl/mapped_file.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // mmap refuses a length of zero, so an empty file stays unmapped.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* mapped =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            _data = mapped;
            _size = static_cast<std::size_t>(info.st_size);
        }
    }
    ::close(fd);  // the mapping keeps the file's pages
}

MappedFile::~MappedFile() {
    if (_data) ::munmap(_data, _size);
}

#else

MappedFile::MappedFile(const std::string&) {}
MappedFile::~MappedFile() = default;

#endif
