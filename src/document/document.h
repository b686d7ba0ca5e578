// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/jpeg_image.h"
#include "codecs/png_image.h"
#include "core/bitmap.h"
#include "document/change_log.h"
#include "document/file_types.h"
#include "document/history.h"
#include "document/operations.h"
#include "effects/geometry.h"
#include "metadata/metadata.h"
#include "system/page_warmer.h"

namespace tonvik::document {

// The picture being edited, without a window: the working and scratch bitmaps, the
// decoder objects that remember what they last read, the file name and the change log.
// The window and the batch tool both work through it.
class Document {
public:
    enum class LoadResult {
        Missing,      // no such file: nothing happened at all
        Unrecognised, // not one of the five extensions: only the log was emptied
        Loaded,
    };

    TBitmap& Work() { return work_; }
    const TBitmap& Work() const { return work_; }
    const std::string& FileName() const { return fileName_; }
    // `byContent`: the name came from outside the window (a command line, a drop), so a
    // name without one of the five extensions is read by what the file begins with, and
    // one that is no picture the program reads is refused before anything changes.
    void SetFileName(std::string name, bool byContent = false) {
        fileName_ = std::move(name);
        byContent_ = byContent;
    }
    bool ReadsByContent() const { return byContent_; }
    const ChangeLog& Log() const { return log_; }
    int IconSize() const { return iconSize_; }
    bool LastJpegProgressive() const { return jpeg_.ProgressiveEncoding; }
    bool LastPngInterlaced() const { return png_.Interlaced; }
    // Counts the changes to the working picture (loads and operations), so that a view
    // can tell whether it already shows the latest.
    std::uint64_t Revision() const { return revision_; }
    // True when there is a picture and it changed after it was last loaded or saved: an
    // operation, an undo or a redo since then (also one that came back to the same
    // picture).
    bool Modified() const { return revision_ != savedRevision_ && !work_.Empty(); }
    // After each load and each change, make the kept bitmaps the size the next operation
    // needs and fault their pages in on a thread while the picture is looked at (the
    // window); off where an operation follows at once (the batch tool).
    void SetWarmScratch(bool warm) {
        warmScratch_ = warm;
        history_.SetKeepDropped(warm);
    }
    // Where an operation surely follows each load (the batch tool with operations), a
    // 24-bit BMP, a colour JPEG or any PNG is read straight at the 32 bits per pixel that
    // operation would convert it to; the result is the same, one pass and one bitmap sooner.
    void SetLoadForOperations(bool yes) { loadForOperations_ = yes; }
    // From the load of a PNG file with transparency until the next operation or load: the
    // picture still carries that transparency, as the opacity in the fourth byte of a
    // pf32bit picture or, for a palette picture, as PaletteAlpha() per entry.
    bool HasStoredTransparency() const { return storedTransparency_; }
    const std::vector<std::uint8_t>& PaletteAlpha() const { return png_.PaletteAlpha; }
    // What the loaded file carried besides its pixels (EXIF, XMP, IPTC, ICC profile, PNG
    // chunks); empty for BMP and icons. Saving writes it where the format has a place.
    const ImageMetadata& Metadata() const { return metadata_; }
    // Why part of the last loaded file's metadata was left out; empty when nothing was.
    const std::string& MetadataWarning() const { return metadataWarning_; }
    // Off: files are saved without any metadata.
    void SetKeepMetadata(bool keep) { keepMetadata_ = keep; }

    // Loads FileName by its lower-cased extension. `iconSizeText` (the text of Edit2) is
    // converted only for an icon, before the file is touched. A file that cannot be decoded raises
    // its error and leaves the picture, the log and the remembered flags as they were. A JPEG
    // or PNG picture is turned upright by its EXIF orientation (not an operation: no line).
    LoadResult LoadPicture(const std::string& iconSizeText = "0");

    // Converts the texts the operation reads, runs it and appends its line. All or
    // nothing: on any error the picture and the log stay as they were. The step can be
    // undone; nothing is left to redo.
    void Apply(Operation op, const FieldTexts& fields, const effects::ProgressFn& progress = {});
    // What Apply checks first, without changing anything: the texts convert and the values
    // suit the picture; raises as Apply would. Returns the number of columns the operation
    // will report to its progress function (0 for one that reports none).
    int Prepare(Operation op, const FieldTexts& fields) const;

    // Takes back the newest step in force, picture and log line; false when there is
    // none. Redo puts back the step undone last. A load forgets both.
    bool Undo(const effects::ProgressFn& progress = {});
    bool Redo(const effects::ProgressFn& progress = {});
    // The operation Undo (Redo) would run to get there, when it runs one instead of
    // putting back a copy; nothing otherwise, also when there is no step.
    std::optional<Operation> UndoRuns() const;
    std::optional<Operation> RedoRuns() const;
    const History& Steps() const { return history_; }
    // The bytes the kept copies may take together.
    void SetUndoBudget(std::size_t bytes) { history_.SetBudget(bytes); }

    // Refuses (EInvalidGraphic) when no picture is loaded.
    void RequirePicture() const;
    // `chosenName` with the format's extension appended, unless it already ends in it
    // (in any case; for JPEG also ".jpeg").
    static std::string FinalName(SaveFormat format, const std::string& chosenName);
    // Writes the picture under FinalName, through a temporary file. Refuses when no
    // picture is loaded. Gives what metadata the format had no room for, as a sentence
    // (empty when all of it was written).
    std::string Save(SaveFormat format, const std::string& chosenName) const;
    // The same, to exactly `path`.
    std::string SaveTo(SaveFormat format, const std::string& path) const;
    static const char* Extension(SaveFormat format);

private:
    void Decode(Reader reader, const std::string& iconSizeText);
    // The reader for FileName: by its extension, else, when named from outside, by its
    // first bytes (refused when they are no picture's).
    std::optional<Reader> ChooseReader() const;
    void WarmScratch();
    // The working picture moves into the step as it is and a 32-bit copy made in the
    // spare bitmap takes its place; false when there is no memory for the copy.
    bool KeepBefore(HistoryStep& step);
    // Whether `op` leaves the picture it starts from in the scratch bitmap, so that its
    // undo step takes that instead of a copy.
    bool LeavesPictureInScratch(Operation op) const;
    // After such an operation: the picture before, out of the scratch bitmap, whose place
    // the spare memory takes.
    TBitmap TakePictureFromScratch();
    // Runs the operation on the picture and gives its log line.
    std::string Run(Operation op, const FieldTexts& fields, const effects::ProgressFn& progress);
    // The step about to be applied, with a copy of the picture unless the operation
    // has an exact inverse on it.
    std::optional<HistoryStep> StepBefore(Operation op, bool fromScratch);
    // Puts the picture on the other side of `step`: its copy, or `op` run.
    void Cross(HistoryStep& step, Operation op, const effects::ProgressFn& progress);

    TBitmap work_;
    TBitmap scratch_;
    // Memory kept for the copy an operation's undo step needs, so that it is not fresh;
    // made in the background, it holds the picture of revision spareOf_ at 32 bits.
    TBitmap spare_;
    std::optional<std::uint64_t> spareOf_;
    // Whether the background has faulted in every page of scratch_ (spare_); read only
    // once it is stopped.
    bool scratchFaulted_ = false;
    bool spareFaulted_ = false;
    TJpegImage jpeg_;
    TPngImage png_;
    std::string fileName_;
    bool byContent_ = false;
    ChangeLog log_;
    History history_;
    int iconSize_ = 0;
    std::uint64_t revision_ = 0;
    // The revision last loaded or saved; saving changes no picture, hence mutable.
    mutable std::uint64_t savedRevision_ = 0;
    ImageMetadata metadata_;
    std::string metadataWarning_;
    bool keepMetadata_ = true;
    bool warmScratch_ = false;
    bool loadForOperations_ = false;
    // Declared last, so it is destroyed (and waited for) before the bitmaps.
    PageWarmer scratchWarmer_;
    bool storedTransparency_ = false;
};

} // namespace tonvik::document
