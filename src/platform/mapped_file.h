#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik {

// A picture file's bytes for a decoder, without reading it whole first: a regular file is
// mapped read-only, so only the pages a decoder touches are read (a header that fails its
// checks costs a page, whatever the file's size); anything that cannot be mapped (a pipe,
// a device) is read up to the limit. A file larger than any picture within the limits can
// need is refused by its size before any byte is read (EFileTooLarge); one that cannot be
// opened or read raises EFileError.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void ReadStream(int fd, const std::string& path);

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
    std::vector<std::uint8_t> copy_; // what was read when the file could not be mapped
};

} // namespace tonvik
