// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace tonvik {

// The error types every layer raises; the window shows what() once in its error box,
// the batch tool prints it. Messages are complete sentences meant for the user.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a whole number where one is needed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A floating-point result that cannot become an integer.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// A picture file that cannot be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// A size that cannot or should not be held in memory.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace tonvik
