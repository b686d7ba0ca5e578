// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/errors.h"
#include "document/document.h"

// The whole way a file enters the program: the first byte picks the extension, the rest
// is the file; then the picture is loaded as the window opens it and one operation runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const char* kExtensions[] = {".jpg", ".JPEG", ".png", ".bmp", ".ico", ".gif"};
    static const std::string base = std::filesystem::temp_directory_path().string() +
                                    "/tonvik-fuzz-open-" + std::to_string(getpid());
    const std::string path = base + kExtensions[data[0] % 6];
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    tonvik::document::Document doc;
    doc.SetFileName(path);
    try {
        doc.LoadPicture("0");
        if (static_cast<std::int64_t>(doc.Work().Width()) * doc.Work().Height() <= 65536) {
            doc.Apply(tonvik::document::Operation::Blur, {});
        }
    } catch (const tonvik::Exception&) {
    }
    std::remove(path.c_str());
    return 0;
}
