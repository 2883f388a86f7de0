#include "platform/render/shader_compiler.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_glsl.hpp>

#include "platform/render/shader_bounds.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>

// Only there under the sanitizers, where a fuzzer may have set it to write what it found.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace Zuverida::Gpu {
namespace {

// The programs come from the scene's Direct3D conventions: clip depth from 0 to 1, and y up. The device wants y down
// and depth from -1 to 1.
constexpr const char* kClipFix = "gl_Position = vec4(zv_Clip.x, -zv_Clip.y, 2.0 * zv_Clip.z - zv_Clip.w, zv_Clip.w);";

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

std::string Upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The last attribute location of the device; meanings that it does not feed share it.
constexpr int kLastLocation = 15;

/// A translation that cannot go on, with the message for the log.
struct TranslationError {
    std::string message;
};

/// "TEXCOORD3" gives ("TEXCOORD", 3), "COLOR" ("COLOR", 0). A number that does not fit an int is refused.
std::pair<std::string, int> SplitSemantic(const std::string& semantic)
{
    std::string name = Upper(semantic);
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    int number = 0;
    if (digits < name.size()) {
        const char* end = name.data() + name.size();
        const auto [stop, error] = std::from_chars(name.data() + digits, end, number);
        if (error != std::errc() || stop != end)
            throw TranslationError{"The semantic " + semantic + " has a number that is too large."};
    }
    name.resize(digits);
    if (name.starts_with("SV_"))
        name = name.substr(3);
    if (name == "TARGET")
        name = "COLOR";
    return {name, number};
}

/// The attribute location that the device feeds with this meaning, or -1.
int AttributeLocation(const std::string& name, int number)
{
    if (name == "POSITION")
        return 0;
    if (name == "COLOR")
        return number == 0 ? 1 : -1;
    if (name == "TEXCOORD")
        return number <= kLastLocation - 2 ? 2 + number : -1;
    return -1;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// Replaces `word` where it stands as a whole word, not as part of a longer name.
void ReplaceWord(std::string& text, std::string_view word, std::string_view with)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
        const std::size_t end = at + word.size();
        const bool whole =
            (at == 0 || !IsWordCharacter(text[at - 1])) && (end == text.size() || !IsWordCharacter(text[end]));
        if (whole) {
            text.replace(at, word.size(), with);
            at += with.size();
        } else {
            at = end;
        }
    }
}

void InsertAtEndOfMain(std::string& glsl, const std::string& line)
{
    const std::size_t main = glsl.find("void main()");
    if (main == std::string::npos)
        return;
    // The body of main is the last function, so its end is the last brace.
    const std::size_t end = glsl.rfind('}');
    if (end != std::string::npos && end > main)
        glsl.insert(end, "    " + line + "\n");
}

TranslatedShader TranslateHlsl(std::string_view source, ShaderStage stage)
{
    InitialiseOnce();
    const EShLanguage language = stage == ShaderStage::Pixel ? EShLangFragment : EShLangVertex;
    glslang::TShader shader(language);
    const char* text = source.data();
    const int length = static_cast<int>(source.size());
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setEntryPoint("Main");
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    const auto messages =
        static_cast<EShMessages>(EShMsgSpvRules | EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgHlslLegalization);
    TranslatedShader result;
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
        result.log = shader.getInfoLog();
        return result;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages)) {
        result.log = std::string(shader.getInfoLog()) + program.getInfoLog();
        return result;
    }
    result.log = shader.getInfoLog();

    std::vector<unsigned> spirv;
    glslang::GlslangToSpv(*program.getIntermediate(language), spirv);
    try {
        spirv_cross::CompilerGLSL compiler(std::move(spirv));
        spirv_cross::CompilerGLSL::Options options;
        options.version = 330;
        options.es = false;
        options.enable_420pack_extension = false;
        options.emit_uniform_buffer_as_plain_uniforms = true;
        compiler.set_common_options(options);

        const spirv_cross::ShaderResources resources = compiler.get_shader_resources();
        bool hasClip = false;
        const auto semanticOf = [&](spirv_cross::ID id) {
            return SplitSemantic(compiler.get_decoration_string(id, spv::DecorationHlslSemanticGOOGLE));
        };
        for (const spirv_cross::Resource& input : resources.stage_inputs) {
            const auto [name, number] = semanticOf(input.id);
            if (stage == ShaderStage::Vertex) {
                const int location = AttributeLocation(name, number);
                compiler.set_decoration(input.id, spv::DecorationLocation, location >= 0 ? location : kLastLocation);
                compiler.set_name(input.id, "zv_in_" + name + std::to_string(number));
            } else {
                compiler.unset_decoration(input.id, spv::DecorationLocation);
                compiler.set_name(input.id, "zv_" + name + std::to_string(number));
            }
        }
        for (const spirv_cross::Resource& output : resources.stage_outputs) {
            const auto [name, number] = semanticOf(output.id);
            if (stage == ShaderStage::Pixel) {
                compiler.set_name(output.id, "zv_out_" + name + std::to_string(number));
            } else if (name == "POSITION" && !hasClip) {
                compiler.unset_decoration(output.id, spv::DecorationLocation);
                compiler.set_name(output.id, "zv_Clip");
                hasClip = true;
            } else {
                compiler.unset_decoration(output.id, spv::DecorationLocation);
                compiler.set_name(output.id, "zv_" + name + std::to_string(number));
            }
        }
        // Each stage has a block of its own, which the other must not meet when they are linked.
        const std::string blockName = GetGlobalsBlockName(stage);
        for (const spirv_cross::Resource& block : resources.uniform_buffers) {
            compiler.set_name(block.id, blockName);
            compiler.set_name(block.base_type_id, blockName + "_Type");
        }

        compiler.build_combined_image_samplers();
        for (const spirv_cross::CombinedImageSampler& combined : compiler.get_combined_image_samplers())
            compiler.set_name(combined.combined_id, compiler.get_name(combined.image_id));

        result.glsl = compiler.compile();
        if (hasClip) {
            // A varying of that name would be read by no pixel program; the position goes to OpenGL.
            ReplaceAll(result.glsl, "out vec4 zv_Clip;", "vec4 zv_Clip;");
            InsertAtEndOfMain(result.glsl, kClipFix);
        }
        result.ok = true;
    } catch (const spirv_cross::CompilerError& error) {
        result.log += error.what();
    } catch (const TranslationError& error) {
        result.log += error.message;
    }
    return result;
}

// What the fixed-function style of GLSL takes from the pipeline, as the core profile declares it.
constexpr const char* kGlslVertexPrelude = R"(#version 330 core
layout(location = 0) in vec4 zv_Position;
layout(location = 1) in vec4 zv_Colour;
layout(location = 2) in vec4 zv_TexCoord0;
layout(location = 3) in vec4 zv_TexCoord1;
layout(location = 4) in vec4 zv_TexCoord2;
layout(location = 5) in vec4 zv_TexCoord3;
layout(location = 6) in vec4 zv_TexCoord4;
layout(location = 7) in vec4 zv_TexCoord5;
layout(location = 8) in vec4 zv_TexCoord6;
layout(location = 9) in vec4 zv_TexCoord7;
out vec4 zv_COLOR0;
out vec4 zv_TEXCOORD[8];
vec4 zv_Clip;
#define gl_Vertex zv_Position
#define gl_Color zv_Colour
#define gl_Normal vec3(0.0, 0.0, 1.0)
#define gl_MultiTexCoord0 zv_TexCoord0
#define gl_MultiTexCoord1 zv_TexCoord1
#define gl_MultiTexCoord2 zv_TexCoord2
#define gl_MultiTexCoord3 zv_TexCoord3
#define gl_MultiTexCoord4 zv_TexCoord4
#define gl_MultiTexCoord5 zv_TexCoord5
#define gl_MultiTexCoord6 zv_TexCoord6
#define gl_MultiTexCoord7 zv_TexCoord7
#define gl_FrontColor zv_COLOR0
#define gl_TexCoord zv_TEXCOORD
#define attribute in
#define varying out
#define texture2D texture
)";

constexpr const char* kGlslPixelPrelude = R"(#version 330 core
in vec4 zv_COLOR0;
in vec4 zv_TEXCOORD[8];
out vec4 zv_out_COLOR0;
#define gl_Color zv_COLOR0
#define gl_TexCoord zv_TEXCOORD
#define gl_FragColor zv_out_COLOR0
#define varying in
#define texture2D texture
)";

bool IsVersionLine(std::string_view line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#')
        return false;
    at = line.find_first_not_of(" \t", at + 1);
    return at != std::string_view::npos && line.substr(at).starts_with("version");
}

/// The source with its version lines emptied (their line breaks stay, so that lines keep their numbers); the prelude
/// takes the version's place.
std::string WithoutVersion(std::string_view source)
{
    std::string text;
    text.reserve(source.size());
    while (!source.empty()) {
        const std::size_t end = std::min(source.find('\n'), source.size());
        const std::string_view line = source.substr(0, end);
        if (!IsVersionLine(line))
            text += line;
        if (end < source.size())
            text += '\n';
        source.remove_prefix(std::min(end + 1, source.size()));
    }
    return text;
}

/// Checks and links the rewritten source through the same front end, so that errors read as those of HLSL do.
std::string CheckGlsl(const std::string& glsl, ShaderStage stage, bool& ok)
{
    InitialiseOnce();
    const EShLanguage language = stage == ShaderStage::Pixel ? EShLangFragment : EShLangVertex;
    glslang::TShader shader(language);
    const char* text = glsl.c_str();
    shader.setStrings(&text, 1);
    shader.setEnvInput(glslang::EShSourceGlsl, language, glslang::EShClientNone, 0);
    shader.setEnvClient(glslang::EShClientNone, glslang::EShTargetClientVersion(0));
    shader.setEnvTarget(glslang::EShTargetNone, glslang::EShTargetLanguageVersion(0));
    ok = shader.parse(GetDefaultResources(), 330, ECoreProfile, false, false, EShMsgDefault);
    if (!ok)
        return shader.getInfoLog();
    // Linking finds what one stage alone does not show, such as a missing main.
    glslang::TProgram program;
    program.addShader(&shader);
    ok = program.link(EShMsgDefault);
    return std::string(shader.getInfoLog()) + program.getInfoLog();
}

TranslatedShader TranslateGlsl(std::string_view source, ShaderStage stage)
{
    TranslatedShader result;
    std::string body = WithoutVersion(source);
    std::string prelude = stage == ShaderStage::Pixel ? kGlslPixelPrelude : kGlslVertexPrelude;
    if (stage == ShaderStage::Vertex) {
        // The program writes gl_Position in the scene's conventions.
        ReplaceWord(body, "gl_Position", "zv_Clip");
    }
    // The prelude's lines are not the author's: the messages count from the source's first line.
    result.glsl = prelude + "#line 1\n" + body;
    if (stage == ShaderStage::Vertex)
        InsertAtEndOfMain(result.glsl, kClipFix);
    result.log = CheckGlsl(result.glsl, stage, result.ok);
    if (!result.ok)
        result.glsl.clear();
    return result;
}

TranslatedShader TranslateUnbounded(std::string_view source, ShaderStage stage, ShaderLanguage language)
{
    try {
        return language == ShaderLanguage::Glsl ? TranslateGlsl(source, stage) : TranslateHlsl(source, stage);
    } catch (const std::exception& error) {
        return {false, {}, std::string("The shader could not be translated: ") + error.what()};
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

/// Keeps a child's memory within what the bounds need beyond what it shares with its parent, so that a source whose
/// macros expand without end fails alone instead of taking the machine's memory.
void LimitChildMemory()
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + ShaderBounds::kMostChildMemory;
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
}

TranslatedShader Failure(std::string log)
{
    return {false, {}, std::move(log)};
}

struct TranslationJob {
    std::string_view source;
    ShaderStage stage;
    ShaderLanguage language;
    TranslatedShader result;
};

void* RunTranslation(void* argument)
{
    auto& job = *static_cast<TranslationJob*>(argument);
    job.result = TranslateUnbounded(job.source, job.stage, job.language);
    return nullptr;
}

/// The translation on a thread whose stack is sized for the deepest nesting that the bounds let through, since
/// glslang and SPIR-V Cross recurse over it.
TranslatedShader TranslateOnLargeStack(std::string_view source, ShaderStage stage, ShaderLanguage language)
{
    TranslationJob job{source, stage, language, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, ShaderBounds::kStackBytes);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, &RunTranslation, &job);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        return Failure("The shader could not be translated: no thread could be started for it.");
    pthread_join(thread, nullptr);
    return std::move(job.result);
}

void AppendText(std::string& bytes, const std::string& text)
{
    const std::uint64_t size = text.size();
    bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
    bytes += text;
}

std::optional<std::string> TakeText(std::string_view& bytes)
{
    std::uint64_t size = 0;
    if (bytes.size() < sizeof size)
        return std::nullopt;
    std::memcpy(&size, bytes.data(), sizeof size);
    bytes.remove_prefix(sizeof size);
    if (bytes.size() < size)
        return std::nullopt;
    std::string text(bytes.substr(0, size));
    bytes.remove_prefix(size);
    return text;
}

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// What the child process runs: the translation, its result into `file`, and the end of the process, which touches
/// nothing else of the parent's.
[[noreturn]] void TranslateInChild(int file, std::string_view source, ShaderStage stage, ShaderLanguage language)
{
    // A fault of the compilers ends the child by its signal, without what the parent set up for its own faults.
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(fault, SIG_DFL);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    // The sanitizers' shadow memory takes more address space than any limit would leave.
    if (!kSanitized)
        LimitChildMemory();
    const TranslatedShader result = TranslateOnLargeStack(source, stage, language);
    std::string bytes(1, result.ok ? '\1' : '\0');
    AppendText(bytes, result.glsl);
    AppendText(bytes, result.log);
    _exit(WriteAll(file, bytes) ? 0 : 1);
}

/// Reads what the child writes until it closes its end, or until the time limit; false after the time limit.
bool ReadUntilClosed(int file, std::string& bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + ShaderBounds::kTimeLimit;
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{file, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? false : true;
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

/// glslang builds the tables of its built-in names at its first use of a language and stage and keeps them; built
/// here once, each child finds them made instead of building them again.
void BuildCompilerTables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InitialiseOnce();
        constexpr struct {
            ShaderLanguage language;
            ShaderStage stage;
            const char* source;
        } kSmallest[] = {
            {ShaderLanguage::Hlsl, ShaderStage::Vertex, "float4 Main(float4 p : POSITION) : POSITION { return p; }"},
            {ShaderLanguage::Hlsl, ShaderStage::Pixel, "float4 Main() : COLOR { return 1; }"},
            {ShaderLanguage::Glsl, ShaderStage::Vertex, "void main() { gl_Position = gl_Vertex; }"},
            {ShaderLanguage::Glsl, ShaderStage::Pixel, "void main() { gl_FragColor = vec4(1.0); }"},
        };
        for (const auto& shader : kSmallest)
            TranslateUnbounded(shader.source, shader.stage, shader.language);
    });
}

std::string DescribeEnd(int status)
{
    if (WIFSIGNALED(status))
        return "The shader compiler stopped on this shader (signal " + std::to_string(WTERMSIG(status)) + ").";
    return "The shader compiler stopped on this shader (exit code " + std::to_string(WEXITSTATUS(status)) + ").";
}

}  // namespace

std::string GetGlobalsBlockName(ShaderStage stage)
{
    return stage == ShaderStage::Pixel ? "zv_PixelGlobals" : "zv_VertexGlobals";
}

TranslatedShader TranslateShader(std::string_view source, ShaderStage stage, ShaderLanguage language)
{
    if (std::string refusal = CheckShaderBounds(source, language); !refusal.empty())
        return Failure(std::move(refusal));

    // The compilers have faults of their own that end the process on some damaged sources, so they run in a child
    // process, whose end, or whose time running out, is only a failure of this shader.
    BuildCompilerTables();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return Failure("The shader could not be translated: no pipe for the compiler.");
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return Failure("The shader could not be translated: no process for the compiler.");
    }
    if (child == 0) {
        close(pipeEnds[0]);
        TranslateInChild(pipeEnds[1], source, stage, language);
    }
    close(pipeEnds[1]);
    std::string bytes;
    const bool inTime = ReadUntilClosed(pipeEnds[0], bytes);
    close(pipeEnds[0]);
    if (!inTime)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!inTime)
        return Failure("The shader took longer than " + std::to_string(ShaderBounds::kTimeLimit.count()) +
                       " seconds to translate, and was given up.");

    std::string_view rest(bytes);
    if (rest.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Failure(DescribeEnd(status));
    TranslatedShader result;
    result.ok = rest.front() == '\1';
    rest.remove_prefix(1);
    std::optional<std::string> glsl = TakeText(rest), log = TakeText(rest);
    if (!glsl || !log)
        return Failure(DescribeEnd(status));
    result.glsl = std::move(*glsl);
    result.log = std::move(*log);
    return result;
}

}  // namespace Zuverida::Gpu
