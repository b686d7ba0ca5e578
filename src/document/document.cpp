// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/document.h"

#include <functional>
#include <new>
#include <span>
#include <utility>

#include "codecs/bmp_codec.h"
#include "codecs/ico_codec.h"
#include "core/bitmap_memory.h"
#include "core/errors.h"
#include "core/limits.h"
#include "core/strings.h"
#include "files/atomic_file_writer.h"
#include "files/file_io.h"
#include "files/mapped_file.h"
#include "metadata/orientation.h"

namespace tonvik::document {

Document::LoadResult Document::LoadPicture(const std::string& iconSizeText) {
    // A pipe or device is neither waited on nor passed over in silence.
    if (IsSpecialFile(fileName_)) {
        ThrowNotRegularFile(fileName_);
    }
    if (!FileExists(fileName_)) {
        return LoadResult::Missing;
    }
    const std::optional<Reader> reader = ChooseReader();
    if (reader) {
        try {
            Decode(*reader, iconSizeText);
        } catch (const std::bad_alloc&) {
            throw EOutOfResources("Not enough memory to read the picture \"" + fileName_ + "\"");
        }
    }
    log_.Clear();
    history_.Clear();
    return reader ? LoadResult::Loaded : LoadResult::Unrecognised;
}

std::optional<Reader> Document::ChooseReader() const {
    if (!byContent_) {
        const FileType* type = FindFileType(fileName_);
        return type != nullptr ? std::optional(type->reader) : std::nullopt;
    }
    const std::optional<Reader> reader = ReaderForFile(fileName_);
    if (!reader) {
        throw EInvalidGraphic("Tonvik cannot read \"" + fileName_ +
                              "\": it is not a JPEG, PNG, BMP or icon file");
    }
    return reader;
}

// Decodes into the scratch bitmap and swaps it in only on success, so a damaged file
// never leaves a half-read picture behind.
void Document::Decode(Reader reader, const std::string& iconSizeText) {
    scratchWarmer_.Stop();
    ImageMetadata loaded;
    switch (reader) {
    case Reader::Icon: {
        const int n = StrToInt(iconSizeText);
        const int edge = n != 0 ? n : 256;
        if (edge < 0 || edge > 4096) {
            throw EInvalidGraphic("Invalid icon size " + std::to_string(edge));
        }
        iconSize_ = edge;
        DecodeMappedFile(fileName_, [&](const std::uint8_t* data, std::size_t size) {
            DecodeIcon(data, size, edge, scratch_);
        });
        break;
    }
    case Reader::Bmp:
        DecodeMappedFile(fileName_, [&](const std::uint8_t* data, std::size_t size) {
            DecodeBmp(data, size, scratch_, loadForOperations_);
        });
        break;
    case Reader::Png:
        png_.LoadFromFile(fileName_, scratch_, &loaded, loadForOperations_);
        break;
    case Reader::Jpeg:
        jpeg_.LoadFromFile(fileName_, scratch_, &loaded, loadForOperations_);
        break;
    }
    const MetadataReport report = CheckMetadata(loaded);
    ApplyOrientation(scratch_, report.orientation);
    std::swap(work_, scratch_);
    ++revision_;
    savedRevision_ = revision_;
    // A picture read for an operation is never shown with its transparency, and its fourth
    // byte is 0 where the file has no alpha.
    storedTransparency_ =
        reader == Reader::Png && !loadForOperations_ &&
        (work_.GetPixelFormat() == PixelFormat::pf32bit || !png_.PaletteAlpha.empty());
    metadata_ = std::move(loaded);
    metadataWarning_ = report.warning;
    if (warmScratch_) {
        WarmScratch();
    }
}

// While the user looks at the picture, the scratch bitmap takes the size an operation's
// result needs and its pages are faulted in on a thread, while another makes in the spare
// bitmap the 32-bit copy the next undo step needs: the next operation costs what a warm
// one does. An operation that comes sooner stops the threads and uses what is ready.
// Without the memory the operation reports it, or makes its copy itself.
void Document::WarmScratch() {
    scratchWarmer_.Stop();
    spareOf_.reset();
    scratchFaulted_ = false;
    spareFaulted_ = false;
    // The memory of a copy the budget let go is faulted in already.
    if (TBitmap dropped = history_.TakeDropped(); spare_.Empty()) {
        spare_ = std::move(dropped);
    }
    for (TBitmap* kept : {&scratch_, &spare_}) {
        try {
            kept->Allocate(work_.Width(), work_.Height(), PixelFormat::pf32bit);
        } catch (const Exception&) {
            kept->Clear();
        }
    }
    std::vector<PageWarmer::Job> jobs;
    if (!scratch_.Empty()) {
        jobs.emplace_back([this](const std::atomic<bool>& stop) {
            scratchFaulted_ = PageWarmer::FaultIn(PixelMemory(scratch_), stop);
        });
    }
    if (!spare_.Empty() && spare_.Stride() * spare_.Height() <= history_.Budget()) {
        auto copy = [this, revision = revision_](const std::atomic<bool>& stop) {
            spareFaulted_ = PageWarmer::FaultIn(PixelMemory(spare_), stop);
            if (!spareFaulted_ || stop) {
                return;
            }
            try {
                spare_.AssignConverted(work_, PixelFormat::pf32bit);
                spareOf_ = revision;
            } catch (...) {
                // The operation makes its copy itself and reports what stops it.
            }
        };
        jobs.emplace_back(std::move(copy));
    }
    scratchWarmer_.Start(std::move(jobs));
}

int Document::Prepare(Operation op, const FieldTexts& fields) const {
    const OperationInfo& info = Info(op);
    const ArgumentValues values = ReadArguments(info, fields);
    if (info.check != nullptr) {
        info.check(work_, values);
    }
    return info.Moves() ? info.columns(work_, values) : 0;
}

// The readers and operations say which size ran out of memory where they know it; any
// other allocation that fails is still said as what it is.
void Document::Apply(Operation op, const FieldTexts& fields, const effects::ProgressFn& progress) {
    Prepare(op, fields); // every refusal comes before the copy is made
    const bool fromScratch = LeavesPictureInScratch(op);
    std::optional<HistoryStep> step = StepBefore(op, fromScratch);
    std::string line;
    try {
        line = Run(op, fields, progress);
    } catch (...) {
        if (step && step->picture) {
            // The copy goes back to the spare memory, the picture before to work.
            spare_ = std::exchange(work_, std::move(*step->picture));
        }
        throw;
    }
    log_.Append(line);
    if (step) {
        if (fromScratch) {
            step->picture = TakePictureFromScratch();
        }
        step->line = std::move(line);
        history_.Record(std::move(*step));
    }
    if (warmScratch_) {
        WarmScratch();
    }
}

// Nothing when the copy the step needs cannot be kept: the operation still runs, but
// neither it nor anything before it can be undone.
std::optional<HistoryStep> Document::StepBefore(Operation op, bool fromScratch) {
    HistoryStep step;
    step.op = op;
    step.transparencyBefore = storedTransparency_;
    if (Info(op).inverse && work_.GetPixelFormat() == PixelFormat::pf32bit) {
        return step;
    }
    const std::size_t bytes = work_.Stride() * static_cast<std::size_t>(work_.Height());
    if (bytes > history_.Budget() || (!fromScratch && !KeepBefore(step))) {
        history_.Clear();
        return std::nullopt;
    }
    return step;
}

// Every operation first makes the picture 32 bits per pixel, so the copy is made so at
// once: that conversion then costs no fresh memory either.
bool Document::KeepBefore(HistoryStep& step) {
    scratchWarmer_.Stop();
    if (spareOf_ != revision_ && !spareFaulted_ && scratchFaulted_) {
        // The copy goes where the pages are ready; the operation's result, if it needs
        // the scratch, pays for the rest, as the copy would have.
        std::swap(spare_, scratch_);
        std::swap(spareFaulted_, scratchFaulted_);
    }
    TBitmap copy = std::exchange(spare_, TBitmap());
    if (spareOf_ == revision_) {
        spareOf_.reset();
        step.picture = std::exchange(work_, std::move(copy));
        return true;
    }
    try {
        copy.AssignConverted(work_, PixelFormat::pf32bit);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        spare_ = std::move(copy);
        throw;
    }
    step.picture = std::exchange(work_, std::move(copy));
    return true;
}

bool Document::LeavesPictureInScratch(Operation op) const {
    // An operation with an exact inverse keeps no copy at all on a 32-bit picture.
    return Info(op).buildsInScratch && !Info(op).inverse && !work_.Empty() &&
           work_.GetPixelFormat() == PixelFormat::pf32bit;
}

TBitmap Document::TakePictureFromScratch() {
    TBitmap before = std::exchange(scratch_, std::exchange(spare_, TBitmap()));
    spareOf_.reset();
    scratchFaulted_ = std::exchange(spareFaulted_, false);
    return before;
}

void Document::Cross(HistoryStep& step, Operation op, const effects::ProgressFn& progress) {
    if (step.picture) {
        std::swap(work_, *step.picture);
        ++revision_;
    } else {
        Run(op, {}, progress);
    }
}

bool Document::Undo(const effects::ProgressFn& progress) {
    if (!history_.CanUndo()) {
        return false;
    }
    scratchWarmer_.Stop(); // it may still be copying the picture
    HistoryStep step = history_.TakeUndo();
    try {
        Cross(step, step.picture ? step.op : *Info(step.op).inverse, progress);
    } catch (...) {
        history_.PushUndo(std::move(step));
        throw;
    }
    log_.RemoveLast(step.line);
    storedTransparency_ = step.transparencyBefore;
    history_.PushRedo(std::move(step));
    if (warmScratch_) {
        WarmScratch();
    }
    return true;
}

bool Document::Redo(const effects::ProgressFn& progress) {
    if (!history_.CanRedo()) {
        return false;
    }
    scratchWarmer_.Stop(); // it may still be copying the picture
    HistoryStep step = history_.TakeRedo();
    try {
        Cross(step, step.op, progress);
    } catch (...) {
        history_.PushRedo(std::move(step));
        throw;
    }
    log_.Append(step.line);
    storedTransparency_ = false;
    history_.PushUndo(std::move(step));
    if (warmScratch_) {
        WarmScratch();
    }
    return true;
}

std::optional<Operation> Document::UndoRuns() const {
    const HistoryStep* step = history_.NextUndo();
    if (step == nullptr || step->picture) {
        return std::nullopt;
    }
    return Info(step->op).inverse;
}

std::optional<Operation> Document::RedoRuns() const {
    const HistoryStep* step = history_.NextRedo();
    if (step == nullptr || step->picture) {
        return std::nullopt;
    }
    return step->op;
}

std::string Document::Run(Operation op, const FieldTexts& fields,
                          const effects::ProgressFn& progress) {
    const OperationInfo& info = Info(op);
    const ArgumentValues values = ReadArguments(info, fields);
    scratchWarmer_.Stop();
    try {
        info.run(RunContext{work_, scratch_, progress}, values);
    } catch (const std::bad_alloc&) {
        ThrowNotEnoughMemory(work_.Width(), work_.Height());
    }
    storedTransparency_ = false;
    ++revision_;
    return LogLine(op, fields, values);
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

void Document::RequirePicture() const {
    if (work_.Empty()) {
        throw EInvalidGraphic("There is no picture to save: open a picture first");
    }
}

std::string Document::FinalName(SaveFormat format, const std::string& chosenName) {
    const std::string ext = LowerCase(ExtractFileExt(chosenName));
    const bool hasIt = ext == Extension(format) || (format == SaveFormat::Jpeg && ext == ".jpeg");
    return hasIt ? chosenName : chosenName + Extension(format);
}

std::string Document::Save(SaveFormat format, const std::string& chosenName) const {
    return SaveTo(format, FinalName(format, chosenName));
}

std::string Document::SaveTo(SaveFormat format, const std::string& path) const {
    RequirePicture();
    // BMP has no place for metadata.
    const bool withMetadata = keepMetadata_ && !metadata_.Empty() && format != SaveFormat::Bmp;
    const ImageMetadata saved =
        withMetadata ? MetadataForSave(metadata_, work_.Width(), work_.Height()) : ImageMetadata{};
    const ImageMetadata* metadata = withMetadata ? &saved : nullptr;
    switch (format) {
    case SaveFormat::Jpeg:
        jpeg_.SaveToFile(work_, path, metadata);
        break;
    case SaveFormat::Png:
        png_.SaveToFile(work_, path, metadata);
        break;
    case SaveFormat::Bmp:
        SaveAtomically(path, [&](ByteSink& file) { EncodeBmp(work_, file); });
        break;
    }
    savedRevision_ = revision_;
    return metadata != nullptr && format == SaveFormat::Jpeg ? JpegMetadataLeftOut(saved) : "";
}

} // namespace tonvik::document
