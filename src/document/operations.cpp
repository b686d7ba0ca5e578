#include "document/operations.h"

namespace tonvik::document {

namespace {
using O = Operation;
using F = Fields;
constexpr std::array<OperationInfo, kOperationCount> kOperations{{
    {O::Brightness, "Rozjaśnij/Ściemnij", "Rozjaśnij", "brightness", F::Amount, false, false},
    {O::Sharpen, "Wyostrzyj", "Wyostrzyj", "sharpen", F::None, true, false},
    {O::Negate, "Negatyw", "Negatyw", "negate", F::None, true, false},
    {O::Contrast, "Kontrast", "Kontrast", "contrast", F::Amount, false, false},
    {O::Saturation, "Nasycenie", "Nasycenie", "saturation", F::Amount, false, false},
    {O::Relief, "Relief", "Relief", "relief", F::None, true, false},
    {O::GreyScale, "Szarość", "Szarość", "greyscale", F::None, true, false},
    {O::Blur, "Rozmycie", "Rozmycie", "blur", F::None, true, false},
    {O::Balance, "Balans", "Balans", "balance", F::Balance, false, false},
    {O::TurnRight, "Obrót Prawo", "Obrót prawo", "turn-right", F::None, true, true},
    {O::TurnLeft, "Obrót Lewo", "Obrót lewo", "turn-left", F::None, true, true},
    {O::FlipVertical, "Odbicie Pion", "Odbicie pion", "flip-vertical", F::None, true, true},
    {O::FlipHorizontal, "Odbicie Poziom", "Odbicie poziom", "flip-horizontal", F::None, true, true},
    {O::Resize, "Ustaw Rozmiar", "Rozmiar:", "resize", F::Size, false, true},
}};
} // namespace

const std::array<OperationInfo, kOperationCount>& Operations() {
    return kOperations;
}

const OperationInfo& Info(Operation op) {
    return kOperations[static_cast<std::size_t>(op)];
}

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
        if (word == info.logWord) {
            return &info;
        }
    }
    return nullptr;
}

} // namespace tonvik::document
