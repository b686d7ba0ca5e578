#pragma once

#include <array>
#include <string>
#include <string_view>

// The fourteen operations of the effect list, in list order. One table drives the list,
// the sub-menu, the change log, the batch tool's names, the tests and the benchmarks.
namespace tonvik::document {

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
constexpr int kOperationCount = 14;

// Which parameter fields an operation reads when it runs.
enum class Fields {
    None,
    Amount,  // Edit1
    Balance, // Edit2, Edit3, Edit4: red, green, blue
    Size,    // Edit2, Edit3: width, height
};

struct OperationInfo {
    Operation op;
    const char* listText;  // entry of the effect list
    const char* logWord;   // first words of its change-log line
    const char* batchName; // name on the batch tool's command line
    Fields fields;
    bool inSubMenu; // offered in "Efekty (Niektóre)"
    bool moves;     // turns, mirrors and resize: run inside the progress frame
};

const std::array<OperationInfo, kOperationCount>& Operations();
const OperationInfo& Info(Operation op);
// nullptr when no operation has that batch name.
const OperationInfo* FindByBatchName(std::string_view name);
// nullptr when no operation writes a change-log line beginning with that word.
const OperationInfo* FindByLogWord(std::string_view word);

// The texts of the four parameter fields exactly as typed.
struct FieldTexts {
    std::string edit1 = "20";
    std::string edit2 = "0";
    std::string edit3 = "0";
    std::string edit4 = "0";
};

} // namespace tonvik::document
