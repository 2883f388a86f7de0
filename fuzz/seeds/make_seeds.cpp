// Writes the seeds: each sample as a file of its own, which is quicker to mutate than all in one, effects with shaders,
// and saved particle arrays of the samples. Usage: fuzz_seeds FOLDER, which gets a folder for each kind.

#include "engine/base/file_io.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/model/file/effect_file.h"
#include "fuzz/support/shader_input.h"
#include "samples/builder/effect_builder.h"

#include <doruv/doruv.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Zuverida {
namespace {

void Write(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <class Item>
Item& AddShaderItem(CShaderFolder& folder)
{
    Item& item = folder.AddChild<Item>();
    item.shaderId = 100 + static_cast<int>(folder.Children().size());
    return item;
}

/// Gives the type a technique of its own, with a vertex and a pixel shader and, when asked, a value of each kind.
void AddTechnique(MaterialLibrary& library, CParticlesLib& type, const char* vertexCode, const char* pixelCode)
{
    CShader& vertex = AddShaderItem<CShader>(library.shaders);
    CShader& pixel = AddShaderItem<CShader>(library.shaders);
    CTechnique& technique = AddShaderItem<CTechnique>(library.shaders);
    vertex.SetCode(vertexCode);
    pixel.SetCode(pixelCode);
    pixel.stage = ShaderStage::Pixel;
    technique.vertexShader = vertex.shaderId;
    technique.pixelShader = pixel.shaderId;
    PICTURE_DATA& settings = type.materialLink.Resolve()->GetLayerPictureData(0);
    settings.technique = technique.shaderId;
    settings.vertexShader = vertex.shaderId;
    settings.pixelShader = pixel.shaderId;
}

Bytes MakeShadedEffect(bool is3d)
{
    CDoruvFileEditor file;
    MaterialLibrary& library = *file.Resources().library;
    CValue& tint = AddShaderItem<CValue>(library.variables);
    tint.variableName = "tint";
    const auto emitter = MakeEmitter("Shaded");
    SetShape(*emitter, ShapeKind::Circle, 40, 40, is3d);
    for (const auto& [vertexCode, pixelCode] :
         {std::pair{"OUT.pos=IN.pos;\nOUT.uv0=IN.uv0;", "OUT.color=tex2D(tex0, IN.uv0);"},
          std::pair{"OUT.pos=IN.pos;\nOUT.uv0=IN.uv0;\nOUT.color=IN.color;",
                    "OUT.color=tex2D(tex0, IN.uv0)*IN.color*tint;"}}) {
        CParticlesLib& type = TypeBuilder(*emitter).Number(20).Velocity(50, 100);
        type.materialLink.library = file.Resources().library;
        AddTechnique(library, type, vertexCode, pixelCode);
    }
    file.Root().InsertChild(emitter);
    return file.SaveToMemory();
}

/// Each effect of the file alone, with only the pictures that it uses.
void WriteEffects(const std::string& path, const std::filesystem::path& folder)
{
    CDoruvFileEditor file;
    if (!file.Open(path)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(EXIT_FAILURE);
    }
    for (const auto& item : file.Root().Children()) {
        const Bytes effect = file.SaveToMemory({.only = item.get()});
        Write(folder / (item->name + ".ptc"), effect.data(), effect.size());
    }
}

/// Each shader of the file, with its stage and its language, as the shader translation's input.
void WriteShaders(const Bytes& effect, const std::string& name, const std::filesystem::path& folder)
{
    CDoruvFileEditor file;
    if (!file.OpenFromMemory(effect)) {
        std::fprintf(stderr, "cannot open %s\n", name.c_str());
        std::exit(EXIT_FAILURE);
    }
    int number = 0;
    Fuzz::ForEachShaderCode(file.Resources().library->shaders, [&](const Fuzz::ShaderInput& shader) {
        const std::string input = Fuzz::WriteShaderInput(shader.language, shader.stage, shader.source);
        Write(folder / (name + "." + std::to_string(number++)), input.data(), input.size());
    });
}

/// For each sample, its number and then its state after a second.
void WriteArrays(const std::string& samples, const std::filesystem::path& folder)
{
    Doruv_CreateContext();
    const int file = Doruv_OpenFile(samples.c_str());
    if (file == DORUV_ERROR) {
        std::fprintf(stderr, "cannot open %s\n", samples.c_str());
        std::exit(EXIT_FAILURE);
    }
    Doruv_SetCurrentFolder(file, "//");
    std::vector<std::string> paths;
    DORUV_FIND_DATA entry;
    for (Doruv_FindFirst(file, &entry, 0); entry.name; Doruv_FindNext(file, &entry)) {
        if (entry.loadable)
            paths.push_back(std::string("//") + entry.name);
    }
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const int emitter = Doruv_LoadEmitter(file, paths[index].c_str());
        Doruv_SetRandomMode(emitter, false);
        for (int step = 0; step < 10; ++step)
            Doruv_Update(emitter, 100);
        const int stream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
        Doruv_SaveArrayToStream(emitter, stream);
        std::vector<char> bytes(1 + Doruv_StreamGetLength(stream));
        bytes[0] = static_cast<char>(index);
        Doruv_StreamSetMode(stream, DORUV_STREAM_READ);
        Doruv_StreamRead(stream, bytes.data() + 1, static_cast<unsigned>(bytes.size() - 1));
        Doruv_StreamClose(stream);
        Write(folder / (std::to_string(index) + ".state"), bytes.data(), bytes.size());
        Doruv_UnloadEmitter(emitter);
    }
}

}  // namespace
}  // namespace Zuverida

int main(int argc, char** argv)
{
    using namespace Zuverida;
    if (argc != 2) {
        std::fputs("usage: fuzz_seeds FOLDER\n", stderr);
        return EXIT_FAILURE;
    }
    const std::filesystem::path folder = argv[1];
    WriteEffects(ZUVERIDA_SAMPLES "/samples.ptc", folder / "effects");
    if (const std::optional<Bytes> samples = ReadFile(ZUVERIDA_SAMPLES "/samples.ptc"))
        WriteShaders(*samples, "samples", folder / "shader_translation");
    for (const bool is3d : {false, true}) {
        const Bytes effect = MakeShadedEffect(is3d);
        const std::string name = is3d ? "shaded3d" : "shaded";
        Write(folder / "shader_trees" / (name + ".ptc"), effect.data(), effect.size());
        WriteShaders(effect, name, folder / "shader_translation");
    }
    WriteArrays(ZUVERIDA_SAMPLES "/samples.ptc", folder / "particle_array");
    return EXIT_SUCCESS;
}
