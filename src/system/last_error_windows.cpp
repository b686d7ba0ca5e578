// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/last_error_windows.h"

#include <string>

#include "system/wide_path_windows.h"

namespace tonvik {

namespace {

// Turns Win32 error codes into std::error_code values. A code is first looked up in a table of
// portable conditions; one that is not there keeps its number and gets a category that asks
// Windows for the text only when a message is wanted.
struct Mapping {
    DWORD code;
    std::errc condition;
};

// Several codes may share a condition: both ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND compare
// equal to no_such_file_or_directory.
constexpr Mapping kMappings[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_INVALID_DRIVE, std::errc::no_such_file_or_directory},
    {ERROR_BAD_NETPATH, std::errc::no_such_file_or_directory},
    {ERROR_BAD_NET_NAME, std::errc::no_such_file_or_directory},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_FILE_EXISTS, std::errc::file_exists},
    {ERROR_ALREADY_EXISTS, std::errc::file_exists},
    {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
    {ERROR_DIRECTORY, std::errc::not_a_directory},
    {ERROR_DIR_NOT_EMPTY, std::errc::directory_not_empty},
    {ERROR_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_WRITE_PROTECT, std::errc::read_only_file_system},
    {ERROR_NOT_SAME_DEVICE, std::errc::cross_device_link},
    {ERROR_TOO_MANY_OPEN_FILES, std::errc::too_many_files_open},
    {ERROR_NOT_ENOUGH_MEMORY, std::errc::not_enough_memory},
    {ERROR_OUTOFMEMORY, std::errc::not_enough_memory},
    {ERROR_INVALID_HANDLE, std::errc::bad_file_descriptor},
    {ERROR_CANT_RESOLVE_FILENAME, std::errc::too_many_symbolic_link_levels},
    {ERROR_NO_UNICODE_TRANSLATION, std::errc::illegal_byte_sequence},
    {ERROR_CRC, std::errc::io_error},
    {ERROR_READ_FAULT, std::errc::io_error},
    {ERROR_WRITE_FAULT, std::errc::io_error},
    {ERROR_IO_DEVICE, std::errc::io_error},
};

// The rest keep their Win32 code. libstdc++ before GCC 13 describes a code of
// std::system_category with strerror, which knows no Win32 codes; this category asks the
// system instead.
class Win32Category final : public std::error_category {
public:
    const char* name() const noexcept override { return "win32"; }

    std::string message(int code) const override {
        // In English where the system has it, as the rest of the messages are.
        wchar_t* text = nullptr;
        DWORD n = 0;
        // Language 0 lets the system choose, and is tried only when the English text cannot be
        // had.
        for (const DWORD language :
             {DWORD{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}, DWORD{0}}) {
            // With ALLOCATE_BUFFER the system allocates the text and stores its address through
            // the cast pointer, so LocalFree must release it. IGNORE_INSERTS leaves placeholders
            // such as %1 as they are, since no arguments are passed.
            n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, static_cast<DWORD>(code), language,
                               reinterpret_cast<wchar_t*>(&text), 0, nullptr);
            if (n > 0) {
                break;
            }
        }
        std::string message = n > 0 ? Utf8(std::wstring(text, n)) : std::string();
        LocalFree(text);
        // System texts usually end in a full stop and a line break: "Access is denied.\r\n"
        // becomes "Access is denied", ready to stand inside a longer message.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == '.' || message.back() == ' ')) {
            message.pop_back();
        }
        return message.empty() ? "Windows error " + std::to_string(code) : message;
    }
};

} // namespace

std::error_code Win32Error(DWORD code) {
    if (code == ERROR_SUCCESS) {
        // Code 0 would make an error_code that tests as no error, hiding the failure from callers.
        code = ERROR_GEN_FAILURE; // a failure whose reason the system did not keep
    }
    for (const Mapping& m : kMappings) {
        if (m.code == code) {
            return std::make_error_code(m.condition);
        }
    }
    // Categories compare by address, so all codes must share this one object, which also has to
    // outlive them.
    static const Win32Category category;
    return {static_cast<int>(code), category};
}

} // namespace tonvik
