#include "cli/batch_run.h"

#include <chrono>
#include <filesystem>
#include <set>

#include "platform/errors.h"
#include "platform/file_io.h"

namespace tonvik::cli {

namespace fs = std::filesystem;
using document::Document;

namespace {

std::vector<document::RecipeStep> ReadRecipe(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return document::ParseRecipe(std::string(bytes.begin(), bytes.end()));
}

void Load(Document& doc, const std::string& input, const std::string& iconSize) {
    doc.SetFileName(input);
    switch (doc.LoadPicture(iconSize)) {
    case Document::LoadResult::Missing:
        throw EFileError("File not found: \"" + input + "\"");
    case Document::LoadResult::Unrecognised:
        throw EInvalidGraphic("Not a picture this program reads (" +
                              document::ReadExtensions("", ", ", ", ") + "): \"" + input + "\"");
    case Document::LoadResult::Loaded:
        break;
    }
}

void ApplySteps(Document& doc, const BatchOptions& o, std::ostream& err) {
    for (const document::RecipeStep& step : o.steps) {
        const auto start = std::chrono::steady_clock::now();
        doc.Apply(step.op, step.fields);
        if (o.time) {
            const std::chrono::duration<double, std::milli> ms =
                std::chrono::steady_clock::now() - start;
            err << document::Info(step.op).batchName << ": " << ms.count() << " ms\n";
        }
    }
}

void ProcessOne(const BatchOptions& o, const std::string& input, const std::string& output,
                std::ostream& out, std::ostream& err) {
    const document::SaveFormat format = FormatForOutput(output);
    Document doc;
    Load(doc, input, o.iconSize);
    ApplySteps(doc, o, err);
    doc.SaveTo(format, output);
    if (o.log) {
        out << doc.Log().Report();
    }
}

std::string OutputFor(const BatchOptions& o, const std::string& input) {
    return (fs::u8path(o.outDir) / fs::u8path(input).stem()).string() + "." + o.format;
}

int RunMany(const BatchOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(fs::u8path(o.outDir), ec);
    std::set<std::string> written;
    int failed = 0;
    const std::size_t total = o.inputs.size();
    for (std::size_t i = 0; i < total; ++i) {
        const std::string& input = o.inputs[i];
        const std::string output = OutputFor(o, input);
        if (total > 1) {
            err << "[" << i + 1 << "/" << total << "] " << input << " -> " << output << "\n";
        }
        try {
            if (!written.insert(output).second) {
                throw EFileError("\"" + output + "\" was already written for an earlier input");
            }
            ProcessOne(o, input, output, out, err);
        } catch (const std::exception& e) {
            err << "tonvik-batch: " << input << ": " << e.what() << "\n";
            ++failed;
        }
    }
    if (total > 1) {
        err << total - failed << " of " << total << " pictures written\n";
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    BatchOptions o = options;
    try {
        if (!o.replayFile.empty()) {
            o.steps = ReadRecipe(o.replayFile);
        }
        if (!o.outDir.empty()) {
            return RunMany(o, out, err);
        }
        ProcessOne(o, o.inputs.at(0), o.output, out, err);
        return 0;
    } catch (const std::exception& e) {
        err << "tonvik-batch: " << e.what() << "\n";
        return 1;
    }
}

} // namespace tonvik::cli
