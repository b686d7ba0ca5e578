// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/operations.h"

#include "core/errors.h"
#include "core/strings.h"
#include "effects/filters.h"
#include "effects/tonal.h"

namespace tonvik::document {

namespace {

using O = Operation;
using C = const RunContext&;
using V = const ArgumentValues&;

// Describes each picture operation as one table entry: its names, the text fields it reads, its
// checks, its inverse if it has one, and the function that runs it. A caller finds an entry by
// enum value, batch name or log word, may fill the fields with PlaceArguments, turns them into
// numbers with ReadArguments and hands these to the entry's functions. The order of an entry's
// arguments fixes which number arrives as v[0], v[1] and v[2].
constexpr Argument kAmount[] = {{"A", "amount", Field::Edit1}};
constexpr Argument kBalance[] = {
    {"R", "red", Field::Edit2}, {"G", "green", Field::Edit3}, {"B", "blue", Field::Edit4}};
// Width comes first, so v[0] is the text of Edit2 and v[1] that of Edit3; Edit1 is not read for a
// resize.
constexpr Argument kSize[] = {{"W", "width", Field::Edit2}, {"H", "height", Field::Edit3}};

// Shared by the checks that need only the argument values, so such a value can be refused without
// a picture at hand. The message starts with the operation's batch name.
[[noreturn]] void FailsAlways(Operation op) {
    throw Exception(std::string(Info(op).batchName) +
                    " would fail on any picture: the result cannot be a whole number "
                    "(Invalid floating point operation)");
}

// The columns turns and mirrors report: those of the picture they start from.
int SourceColumns(const TBitmap& work, V) {
    return work.Width();
}

// Entries stand in the order of the Operation enum because Info uses the enum value as an index.
// Two operations that undo each other name one another as inverse, like the quarter turns, while
// negate and the mirrors name themselves. The mirrors receive the scratch bitmap but do not set
// buildsInScratch, unlike the turns.
constexpr auto kOperations = std::to_array<OperationInfo>({
    {.op = O::Brightness,
     .listText = "Rozjaśnij/Ściemnij",
     .logWord = "Rozjaśnij",
     .batchName = "brightness",
     .summary = "brighten (A > 0) or darken",
     .arguments = kAmount,
     .anyPictureCheck =
         [](V v) {
             if (effects::BrightnessFailsAlways(v[0])) {
                 FailsAlways(O::Brightness);
             }
         },
     .run = [](C c, V v) { effects::AdjustBrightness(c.work, v[0]); }},
    {.op = O::Sharpen,
     .listText = "Wyostrzyj",
     .logWord = "Wyostrzyj",
     .batchName = "sharpen",
     .summary = "sharpen",
     .inSubMenu = true,
     .buildsInScratch = true,
     .run = [](C c, V) { effects::SharpenImage(c.work, c.scratch); }},
    {.op = O::Negate,
     .listText = "Negatyw",
     .logWord = "Negatyw",
     .batchName = "negate",
     .summary = "negative",
     .inSubMenu = true,
     .inverse = O::Negate,
     .run = [](C c, V) { effects::NegateImage(c.work); }},
    {.op = O::Contrast,
     .listText = "Kontrast",
     .logWord = "Kontrast",
     .batchName = "contrast",
     .summary = "contrast",
     .arguments = kAmount,
     .anyPictureCheck =
         [](V v) {
             if (effects::ContrastFailsAlways(v[0])) {
                 FailsAlways(O::Contrast);
             }
         },
     .run = [](C c, V v) { effects::AdjustContrast(c.work, v[0]); }},
    {.op = O::Saturation,
     .listText = "Nasycenie",
     .logWord = "Nasycenie",
     .batchName = "saturation",
     .summary = "saturation",
     .arguments = kAmount,
     .run = [](C c, V v) { effects::AdjustSaturation(c.work, v[0]); }},
    {.op = O::Relief,
     .listText = "Relief",
     .logWord = "Relief",
     .batchName = "relief",
     .summary = "relief",
     .inSubMenu = true,
     .buildsInScratch = true,
     .run = [](C c, V) { effects::ReliefImage(c.work, c.scratch); }},
    {.op = O::GreyScale,
     .listText = "Szarość",
     .logWord = "Szarość",
     .batchName = "greyscale",
     .summary = "grey scale",
     .inSubMenu = true,
     .run = [](C c, V) { effects::MakeGreyScale(c.work); }},
    {.op = O::Blur,
     .listText = "Rozmycie",
     .logWord = "Rozmycie",
     .batchName = "blur",
     .summary = "blur",
     .inSubMenu = true,
     .buildsInScratch = true,
     .run = [](C c, V) { effects::BlurImage(c.work, c.scratch); }},
    {.op = O::Balance,
     .listText = "Balans",
     .logWord = "Balans",
     .batchName = "balance",
     .summary = "colour balance",
     .arguments = kBalance,
     .anyPictureCheck =
         [](V v) {
             // All three amounts are judged together, in the order red, green, blue set by
             // kBalance.
             if (effects::BalanceFailsAlways(v[0], v[1], v[2])) {
                 FailsAlways(O::Balance);
             }
         },
     .run = [](C c, V v) { effects::BalanceColours(c.work, v[0], v[1], v[2]); }},
    {.op = O::TurnRight,
     .listText = "Obrót Prawo",
     .logWord = "Obrót prawo",
     .batchName = "turn-right",
     .summary = "quarter turn right",
     .inSubMenu = true,
     .inverse = O::TurnLeft,
     .columns = SourceColumns,
     .buildsInScratch = true,
     .run = [](C c, V) { effects::TurnImage(c.work, c.scratch, true, c.progress); }},
    {.op = O::TurnLeft,
     .listText = "Obrót Lewo",
     .logWord = "Obrót lewo",
     .batchName = "turn-left",
     .summary = "quarter turn left",
     .inSubMenu = true,
     .inverse = O::TurnRight,
     .columns = SourceColumns,
     .buildsInScratch = true,
     .run = [](C c, V) { effects::TurnImage(c.work, c.scratch, false, c.progress); }},
    {.op = O::FlipVertical,
     .listText = "Odbicie Pion",
     .logWord = "Odbicie pion",
     .batchName = "flip-vertical",
     .summary = "mirror top to bottom",
     .inSubMenu = true,
     .inverse = O::FlipVertical,
     .columns = SourceColumns,
     .run = [](C c, V) { effects::FlipImage(c.work, c.scratch, true, c.progress); }},
    {.op = O::FlipHorizontal,
     .listText = "Odbicie Poziom",
     .logWord = "Odbicie poziom",
     .batchName = "flip-horizontal",
     .summary = "mirror left to right",
     .inSubMenu = true,
     .inverse = O::FlipHorizontal,
     .columns = SourceColumns,
     .run = [](C c, V) { effects::FlipImage(c.work, c.scratch, false, c.progress); }},
    // Its log line holds the size as numbers; its progress counts the new columns.
    {.op = O::Resize,
     .listText = "Ustaw Rozmiar",
     .logWord = "Rozmiar:",
     .batchName = "resize",
     .summary = "size",
     .arguments = kSize,
     .batchSeparator = 'x',
     .logValues = LogValues::Converted,
     .ownButton = true,
     .check = [](const TBitmap&, V v) { effects::CheckResize(v[0], v[1]); },
     .anyPictureCheck = [](V v) { effects::CheckResize(v[0], v[1]); },
     .columns = [](const TBitmap&, V v) { return v[0]; },
     .buildsInScratch = true,
     .run = [](C c, V v) { effects::ResizeImage(c.work, c.scratch, v[0], v[1], c.progress); }},
});

// Every operation has its entry, at its own index, with something to run: a new
// operation without one does not build.
constexpr bool Complete() {
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        const OperationInfo& info = kOperations[i];
        // The index test catches an entry put in the wrong place, which would make Info return
        // another operation's data. The argument limit matters to ReadArguments, which writes one
        // value for each argument without checking a bound.
        if (static_cast<std::size_t>(info.op) != i || info.run == nullptr ||
            info.arguments.size() > kMaxArguments) {
            return false;
        }
    }
    return true;
}
// The size is compared as well, since Complete looks only at entries that exist and would not
// notice one missing at the end.
static_assert(kOperations.size() == kOperationCount && Complete());

} // namespace

const std::string& FieldTexts::Text(Field field) const {
    switch (field) {
    case Field::Edit1:
        return edit1;
    case Field::Edit2:
        return edit2;
    case Field::Edit3:
        return edit3;
    case Field::Edit4:
        return edit4;
    }
    // The switch covers the four fields; this return serves a value outside them, so the function
    // still gives a valid reference.
    return edit1;
}

std::string& FieldTexts::Text(Field field) {
    // Reuses the const overload so that the mapping from field to text exists once. Casting const
    // away is allowed because this overload is called only on a non-const object.
    return const_cast<std::string&>(static_cast<const FieldTexts&>(*this).Text(field));
}

const std::array<OperationInfo, kOperationCount>& Operations() {
    return kOperations;
}

const OperationInfo& Info(Operation op) {
    // There is no range check: op must be one of the enum's operations, not a number cast from
    // elsewhere.
    return kOperations[static_cast<std::size_t>(op)];
}

// The match is exact, including case, and null means no such name. A pointer returned here refers
// to the static table, so it stays valid and must not be freed.
const OperationInfo* FindByBatchName(std::string_view name) {
    for (const OperationInfo& info : kOperations) {
        if (name == info.batchName) {
            return &info;
        }
    }
    return nullptr;
}

const OperationInfo* FindByLogWord(std::string_view word) {
    for (const OperationInfo& info : kOperations) {
        // Compares with logWord and not listText, as the two can differ: "Obrót prawo" in the log
        // is "Obrót Prawo" in the list. The word for a resize includes its colon.
        if (word == info.logWord) {
            return &info;
        }
    }
    return nullptr;
}

ArgumentValues ReadArguments(const OperationInfo& info, const FieldTexts& fields) {
    ArgumentValues values{};
    for (std::size_t i = 0; i < info.arguments.size(); ++i) {
        // Values are stored by argument position, not by field number: for a balance, Edit2, Edit3
        // and Edit4 become v[0], v[1] and v[2]. Fields the operation does not name are never
        // converted, so their text does not matter.
        values[i] = StrToInt(fields.Text(info.arguments[i].field));
    }
    return values;
}

FieldTexts PlaceArguments(const OperationInfo& info, const std::vector<std::string>& texts) {
    FieldTexts fields;
    // Stops at the shorter of the two lists: surplus texts are ignored, and a missing one leaves
    // its field as FieldTexts starts it. For a resize, "800" and "600" go to Edit2 and Edit3, from
    // which ReadArguments gives v[0] = 800 and v[1] = 600.
    for (std::size_t i = 0; i < info.arguments.size() && i < texts.size(); ++i) {
        fields.Text(info.arguments[i].field) = texts[i];
    }
    return fields;
}

} // namespace tonvik::document
