// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bitmap.h"
#include "effects/geometry.h"

// The fourteen operations of the effect list, each declared once with its texts, its
// arguments and what runs it. The list, the sub-menu, the change log, the recipes, the
// batch tool's names and usage, the tests and the benchmarks are all derived from it.
namespace tonvik::document {

// In list order; Resize stays last (kOperationCount follows it).
enum class Operation {
    Brightness,
    Sharpen,
    Negate,
    Contrast,
    Saturation,
    Relief,
    GreyScale,
    Blur,
    Balance,
    TurnRight,
    TurnLeft,
    FlipVertical,
    FlipHorizontal,
    Resize,
};
constexpr int kOperationCount = static_cast<int>(Operation::Resize) + 1;

// The window's four parameter fields.
enum class Field { Edit1, Edit2, Edit3, Edit4 };

// The texts of the four parameter fields exactly as typed.
struct FieldTexts {
    std::string edit1 = "20";
    std::string edit2 = "0";
    std::string edit3 = "0";
    std::string edit4 = "0";

    const std::string& Text(Field field) const;
    std::string& Text(Field field);
};

// One whole-number argument of an operation.
struct Argument {
    const char* symbol;  // its place in the batch tool's syntax: the A of brightness=A
    const char* meaning; // for the batch tool's usage
    Field field;         // the window field that holds its text
};

constexpr std::size_t kMaxArguments = 3;
// The arguments converted, in the order the operation declares them; the rest are 0.
using ArgumentValues = std::array<int, kMaxArguments>;

// What an operation works on: the picture, the scratch bitmap it may build its result
// in, and where the operations that move pixels report the columns done.
struct RunContext {
    TBitmap& work;
    TBitmap& scratch;
    const effects::ProgressFn& progress;
};

// How the change log writes an operation's values.
enum class LogValues {
    AsTyped,   // the field texts exactly as typed
    Converted, // the converted numbers, as plain decimal integers
};

struct OperationInfo {
    Operation op;
    const char* listText;  // entry of the effect list
    const char* logWord;   // first words of its change-log line
    const char* batchName; // name on the batch tool's command line
    const char* summary;   // what it does, in the batch tool's words
    std::span<const Argument> arguments = {};
    char batchSeparator = ','; // between the values of name=values, when there are several
    LogValues logValues = LogValues::AsTyped;
    bool inSubMenu = false; // offered in "Efekty (Niektóre)"
    bool ownButton = false; // applied by "Rozmiar" (Button4), not by the list's apply cycle
    // The operation that takes this one back exactly on a 32-bit picture (whole pixels
    // move, or every colour byte flips), so that undo needs no copy; none otherwise.
    std::optional<Operation> inverse = std::nullopt;
    // Refuses arguments that cannot work on the picture, before anything changes; null
    // when every whole number is accepted.
    void (*check)(const TBitmap& work, const ArgumentValues& values) = nullptr;
    // Refuses arguments that cannot work on any picture, so that a recipe step is refused
    // before a picture is read (see CheckValuesCanWork); null when some picture suits any.
    void (*anyPictureCheck)(const ArgumentValues& values) = nullptr;
    // How many columns the run reports through its progress function; null for the
    // operations that run without reporting progress.
    int (*columns)(const TBitmap& work, const ArgumentValues& values) = nullptr;
    // Builds its result in the scratch bitmap and leaves there, untouched, the 32-bit
    // picture it started from: that picture can then be kept for undo without a copy.
    bool buildsInScratch = false;
    void (*run)(const RunContext& context, const ArgumentValues& values) = nullptr;

    // Turns, mirrors and resize: they report progress and run inside the progress frame.
    bool Moves() const { return columns != nullptr; }
};

const std::array<OperationInfo, kOperationCount>& Operations();
const OperationInfo& Info(Operation op);
// nullptr when no operation has that batch name.
const OperationInfo* FindByBatchName(std::string_view name);
// nullptr when no operation writes a change-log line beginning with that word.
const OperationInfo* FindByLogWord(std::string_view word);

// The one parser of field texts: converts the texts of the fields the operation reads
// with StrToInt, in its argument order. The first text that is not a whole number raises
// EConvertError.
ArgumentValues ReadArguments(const OperationInfo& info, const FieldTexts& fields);

// Puts one text per argument into the field that argument is read from; the other fields
// keep their start texts. `texts` must hold exactly one text per argument.
FieldTexts PlaceArguments(const OperationInfo& info, const std::vector<std::string>& texts);

} // namespace tonvik::document
