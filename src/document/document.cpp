#include "document/document.h"

#include <utility>

#include "effects/filters.h"
#include "effects/tonal.h"
#include "platform/bmp_codec.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ico_codec.h"
#include "platform/strings.h"

namespace tonvik::document {

Document::LoadResult Document::LoadPicture(const std::function<std::string()>& iconSizeText) {
    if (!FileExists(fileName_)) {
        return LoadResult::Missing;
    }
    const std::string ext = LowerCase(ExtractFileExt(fileName_));
    const bool known =
        ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".png" || ext == ".ico";
    if (known) {
        Decode(ext, iconSizeText);
    }
    log_.Clear();
    return known ? LoadResult::Loaded : LoadResult::Unrecognised;
}

// Decodes into the scratch bitmap and swaps it in only on success, so a damaged file
// never leaves a half-read picture behind.
void Document::Decode(const std::string& ext, const std::function<std::string()>& iconSizeText) {
    if (ext == ".ico") {
        const int n = StrToInt(iconSizeText ? iconSizeText() : std::string("0"));
        const int edge = n != 0 ? n : 256;
        if (edge < 0 || edge > 4096) {
            throw EInvalidGraphic("Invalid icon size " + std::to_string(edge));
        }
        const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName_);
        iconSize_ = edge;
        DecodeIcon(bytes.data(), bytes.size(), edge, scratch_);
    } else if (ext == ".bmp") {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName_);
        DecodeBmp(bytes.data(), bytes.size(), scratch_);
    } else if (ext == ".png") {
        png_.LoadFromFile(fileName_, scratch_);
    } else {
        jpeg_.LoadFromFile(fileName_, scratch_);
    }
    std::swap(work_, scratch_);
}

void Document::Apply(Operation op, const FieldTexts& fields, const effects::ProgressFn& progress) {
    switch (op) {
    case Operation::Sharpen:
        effects::SharpenImage(work_, scratch_);
        break;
    case Operation::Relief:
        effects::ReliefImage(work_, scratch_);
        break;
    case Operation::Blur:
        effects::BlurImage(work_, scratch_);
        break;
    case Operation::TurnRight:
    case Operation::TurnLeft:
        effects::TurnImage(work_, scratch_, op == Operation::TurnRight, progress);
        break;
    case Operation::FlipVertical:
    case Operation::FlipHorizontal:
        effects::FlipImage(work_, scratch_, op == Operation::FlipVertical, progress);
        break;
    case Operation::Resize: {
        const int w = StrToInt(fields.edit2);
        const int h = StrToInt(fields.edit3);
        effects::ResizeImage(work_, scratch_, w, h, progress);
        log_.Append(LogLine(op, fields, w, h));
        return;
    }
    default:
        ApplyTonal(op, fields);
        break;
    }
    log_.Append(LogLine(op, fields));
}

void Document::ApplyTonal(Operation op, const FieldTexts& fields) {
    switch (op) {
    case Operation::Brightness:
        effects::AdjustBrightness(work_, StrToInt(fields.edit1));
        break;
    case Operation::Negate:
        effects::NegateImage(work_);
        break;
    case Operation::Contrast:
        effects::AdjustContrast(work_, StrToInt(fields.edit1));
        break;
    case Operation::Saturation:
        effects::AdjustSaturation(work_, StrToInt(fields.edit1));
        break;
    case Operation::GreyScale:
        effects::MakeGreyScale(work_);
        break;
    case Operation::Balance: {
        const int r = StrToInt(fields.edit2);
        const int g = StrToInt(fields.edit3);
        const int b = StrToInt(fields.edit4);
        effects::BalanceColours(work_, r, g, b);
        break;
    }
    default:
        break;
    }
}

const char* Document::Extension(SaveFormat format) {
    switch (format) {
    case SaveFormat::Jpeg:
        return ".jpg";
    case SaveFormat::Png:
        return ".png";
    case SaveFormat::Bmp:
        return ".bmp";
    }
    return "";
}

void Document::Save(SaveFormat format, const std::string& chosenName) const {
    SaveTo(format, chosenName + Extension(format));
}

void Document::SaveTo(SaveFormat format, const std::string& path) const {
    if (work_.Empty()) {
        throw EInvalidGraphic("There is no picture to save: open a picture first");
    }
    switch (format) {
    case SaveFormat::Jpeg:
        jpeg_.SaveToFile(work_, path);
        break;
    case SaveFormat::Png:
        png_.SaveToFile(work_, path);
        break;
    case SaveFormat::Bmp:
        WriteFileAtomically(path, EncodeBmp(work_));
        break;
    }
}

} // namespace tonvik::document
