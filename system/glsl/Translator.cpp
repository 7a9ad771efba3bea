/*
 * Translates one shader by rewriting its body twice. The first rewrite declares each uniform and
 * input plainly and goes through the front end, which reports the live ones. From that report
 * translate() gives out offsets, bindings and locations in declaration order, and the second
 * rewrite declares the same variables to match. The helpers only build strings and descriptions,
 * so the working state is local to one call. Lookups between the two rewrites go by GL name, while
 * descriptions carry the source name.
 */
#include "system/glsl/Translator.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "system/glsl/SourceRewriter.h"
#include "system/glsl/UniformLayout.h"

namespace xlat {

namespace {

// Added before preprocessing, cut off again as an exact prefix afterwards, and put back in both
// generated texts. The closing newline matters, as whatever is added next must start on a line of
// its own.
constexpr std::string_view kVersionLine = "#version 330 core\n";

// Blanks #version and #extension lines, keeping the line breaks: the output
// gets its own #version, and GLSL 330 has in core what ES extensions enable
// (and would reject the ES extension names).
std::string withoutVersionAndExtensions(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view line = source.substr(start, end - start);
        // Blanks may stand before and after the '#', so '  #  version 100' is recognised too. A
        // lone '#' gives an empty directive and is kept.
        size_t i = line.find_first_not_of(" \t");
        bool drop = false;
        if (i != std::string_view::npos && line[i] == '#') {
            i = line.find_first_not_of(" \t", i + 1);
            const std::string_view directive = i == std::string_view::npos ? "" : line.substr(i);
            drop = directive.starts_with("version") || directive.starts_with("extension");
        }
        if (!drop) out += line;
        if (end < source.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

const char* basicTypeName(BasicType type) {
    switch (type) {
        case BasicType::Float:
            return "float";
        case BasicType::Int:
            return "int";
        case BasicType::Bool:
            return "bool";
        case BasicType::Tex2D:
            return "2d";
        case BasicType::Tex3D:
            return "3d";
        case BasicType::TexCube:
            return "cube";
        case BasicType::Tex2DShadow:
            return "2dshadow";
        case BasicType::Tex2DArray:
            return "2darray";
        default:
            return "other";
    }
}

// The location argument differs by list: a byte offset for uniforms, the first binding for
// textures and the first location for inputs.
VariableDesc describe(const std::string& name, const Declaration& declaration, int arraySize,
                      int location) {
    VariableDesc desc;
    desc.name = name;
    desc.type = declaration.type->basic;
    desc.precision = declaration.precision;
    desc.vectorSize = declaration.type->vectorSize;
    desc.matrixSize = declaration.type->matrixSize;
    // A non-array comes in as 0 and is reported as 1, so the description does not tell a plain
    // variable from an array of one.
    desc.arraySize = arraySize > 0 ? arraySize : 1;
    desc.location = location;
    return desc;
}

// "<precision> <type> <name><array>;"
std::string variable(const Declaration& declaration, const Declarator& declarator) {
    std::string text;
    if (!declaration.precisionQualifier.empty()) text += declaration.precisionQualifier + " ";
    return text + std::string(declaration.type->name) + " " + declarator.glName +
           declarator.arraySuffix + ";";
}

void append(std::string& text, const std::string& statement) {
    if (!text.empty()) text += ' ';
    text += statement;
}

// Needs the filled lists of the translation and the finished layout, so translate() calls it after
// handing out the offsets, bindings and locations.
std::string header(Stage stage, const Translation& translation, const UniformLayout& layout,
                   const std::map<std::string, std::string>& textureGlNames) {
    const bool vertex = stage == Stage::Vertex;
    std::string text = "//@xlat stage=" + std::string(vertex ? "vertex" : "fragment") +
                       " entry=" + SourceRewriter::entryName(stage) + "\n";
    if (!layout.empty()) {
        // The stages use different bindings, so both blocks can be bound at once. The size is the
        // block's own extent, which can exceed the total written last: a lone 4-byte float gives
        // size=16 and a total of 4.
        text += "//@block " + Translator::blockName(stage) + " binding=" + (vertex ? "0" : "1") +
                " size=" + std::to_string(layout.blockDataSize()) + "\n";
    }
    auto shape = [](const VariableDesc& desc) {
        return std::string(" type=") + basicTypeName(desc.type) +
               " vec=" + std::to_string(desc.vectorSize) +
               " mat=" + std::to_string(desc.matrixSize) +
               " count=" + std::to_string(desc.arraySize);
    };
    for (const VariableDesc& input : translation.inputs) {
        text += "//@input " + input.name + " loc=" + std::to_string(input.location) + shape(input) +
                "\n";
    }
    // The layout holds the uniforms in the order of the reported list.
    for (size_t i = 0; i < layout.uniforms().size(); ++i) {
        const PlacedUniform& uniform = layout.uniforms()[i];
        text += "//@uniform " + uniform.name + shape(translation.uniforms[i]) +
                " offset=" + std::to_string(uniform.offset) +
                " size=" + std::to_string(uniform.size) + "\n";
    }
    for (const VariableDesc& texture : translation.textures) {
        text += "//@texture " + texture.name + " binding=" + std::to_string(texture.location) +
                shape(texture) + " glname=" + textureGlNames.at(texture.name) + "\n";
    }
    text += "//@total " + std::to_string(translation.uniformTotalSize) + "\n";
    return text;
}

std::string entryWrapper(Stage stage, bool loadsUniforms) {
    std::string text = "\nvoid main()\n{\n";
    if (loadsUniforms) text += "    xlat_loadUniforms();\n";
    text += "    " + SourceRewriter::entryName(stage) + "();\n";
    // Metal's clip space has +y at the top of the render target's memory;
    // flipping here makes GL rasterise row 0 of the target where Metal does.
    if (stage == Stage::Vertex) text += "    gl_Position.y = -gl_Position.y;\n";
    return text + "}\n";
}

}  // namespace

std::string Translator::blockName(Stage stage) {
    return stage == Stage::Vertex ? "xlat_VertexUniforms" : "xlat_FragmentUniforms";
}

std::optional<Translation> Translator::translate(Stage stage, std::string_view source,
                                                 std::string& log) const {
    log.clear();
    // "#line 1" makes glslang's messages count lines as the source does.
    const std::string prepared =
        std::string(kVersionLine) + "#line 1\n" + withoutVersionAndExtensions(source);
    std::string preprocessed;
    if (!frontEnd_.preprocess(stage, prepared, preprocessed, log)) return std::nullopt;
    std::string_view body = preprocessed;
    // Both generated texts put the version line, and for fragments an output declaration, ahead of
    // the body, so the body must not bring a second version line.
    if (body.starts_with(kVersionLine)) body.remove_prefix(kVersionLine.size());

    const SourceRewriter rewriter(stage, body);
    if (!rewriter.ok()) {
        log += "ERROR: " + rewriter.error() + "\n";
        return std::nullopt;
    }
    std::string fragmentOutput;
    if (stage == Stage::Fragment) {
        fragmentOutput = rewriter.usesFragData() ? "layout(location = 0) out vec4 xl_FragData[1];\n"
                                                 : "layout(location = 0) out vec4 xl_FragColor;\n";
    }

    // Every uniform stays a plain uniform and every attribute a plain input
    // while glslang looks for the live ones.
    const std::string reflected =
        std::string(kVersionLine) + fragmentOutput + rewriter.text([](const Declaration& d) {
            std::string text;
            for (const Declarator& declarator : d.declarators) {
                const char* storage = d.kind == Declaration::Kind::Uniform ? "uniform " : "in ";
                append(text, storage + variable(d, declarator));
            }
            return text;
        }) +
        entryWrapper(stage, false);
    const std::optional<Reflection> reflection = frontEnd_.reflect(stage, reflected, log);
    if (!reflection) return std::nullopt;

    Translation translation;
    UniformLayout layout(stage == Stage::Vertex ? "xlat_vw" : "xlat_fw");
    std::map<std::string, std::string> textureGlNames;
    std::map<std::string, int> inputLocations;  // by GL name
    int binding = 0;
    int location = 0;
    const auto inputKind =
        stage == Stage::Vertex ? Declaration::Kind::Attribute : Declaration::Kind::Varying;
    // The order of this loop fixes the results: offsets, bindings and locations follow declaration
    // order, and dead variables are passed over without using any up.
    for (const Declaration& declaration : rewriter.declarations()) {
        for (const Declarator& declarator : declaration.declarators) {
            if (declaration.kind == Declaration::Kind::Uniform) {
                // The mapped value is the array size the front end found; 0 stands for a non-array
                // here and in the layout.
                const auto live = reflection->uniforms.find(declarator.glName);
                if (live == reflection->uniforms.end()) continue;
                if (declaration.type->isSampler()) {
                    translation.textures.push_back(
                        describe(declarator.name, declaration, live->second, binding));
                    textureGlNames[declarator.name] = declarator.glName;
                    // An array takes one binding per element: four samplers starting at 2 cover 2
                    // to 5, and the next texture gets 6.
                    binding += live->second > 0 ? live->second : 1;
                } else {
                    // Checked before adding too, so that sizes cannot overflow.
                    const uint64_t bytes = uint64_t{declaration.type->stride()} *
                                           static_cast<uint64_t>(std::max(live->second, 1));
                    if (bytes <= UniformLayout::kMaxSize) {
                        layout.add(declarator.name, declarator.glName, *declaration.type,
                                   live->second);
                    }
                    // The first test catches a single oversized uniform, which was not added:
                    // stride 16 with 5000 elements makes 80000 bytes. The second catches a sum
                    // that grew too large. Since the total passed after each earlier uniform,
                    // adding one more of at most 65536 bytes stays far below the 32-bit limit.
                    if (bytes > UniformLayout::kMaxSize ||
                        layout.totalSize() > UniformLayout::kMaxSize) {
                        log += "ERROR: the uniforms take more than " +
                               std::to_string(UniformLayout::kMaxSize) + " bytes ('" +
                               declarator.name + "')\n";
                        return std::nullopt;
                    }
                    // Pushed right after add(), while back() is still this uniform. This keeps
                    // both lists the same length and order, which header() needs when it indexes
                    // them together.
                    translation.uniforms.push_back(
                        describe(declarator.name, declaration, live->second,
                                 static_cast<int>(layout.uniforms().back().offset)));
                }
            } else if (declaration.kind == inputKind) {
                const auto live = reflection->inputs.find(declarator.glName);
                if (live == reflection->inputs.end()) continue;
                translation.inputs.push_back(describe(declarator.name, declaration, 0, location));
                inputLocations[declarator.glName] = location;
                // A matrix takes one location per column: after a mat4 at 0 the next input is at
                // 4. Vectors and scalars have matrixSize 1.
                location += declaration.type->matrixSize;
            }
        }
    }
    translation.uniformTotalSize = static_cast<int>(layout.totalSize());

    // Holds three cases: true is a block member, false is a global set by the loader, and a
    // missing name is a dead uniform or a sampler.
    std::map<std::string, bool> inBlock;  // by GL name
    for (const PlacedUniform& uniform : layout.uniforms())
        inBlock[uniform.glName] = uniform.inBlock;
    const std::string body330 = rewriter.text([&](const Declaration& d) {
        std::string text;
        for (const Declarator& declarator : d.declarators) {
            if (d.kind == Declaration::Kind::Uniform) {
                // Samplers stay uniforms. Other uniforms are block members,
                // or globals the loader fills (dead ones stay unset).
                const auto placed = inBlock.find(declarator.glName);
                // Samplers are tested first because they are never in the layout, and the next
                // branch would turn them into plain globals. A uniform that meets neither test
                // yields no text, as the block already declares its name.
                if (d.type->isSampler()) {
                    append(text, "uniform " + variable(d, declarator));
                } else if (placed == inBlock.end() || !placed->second) {
                    append(text, variable(d, declarator));
                }
            } else {
                // A dead vertex input becomes a global so that it takes no
                // attribute location.
                const auto live = inputLocations.find(declarator.glName);
                append(text, live == inputLocations.end()
                                 ? variable(d, declarator)
                                 : "layout(location = " + std::to_string(live->second) + ") in " +
                                       variable(d, declarator));
            }
        }
        return text;
    });
    const std::string loader = layout.loaderStatements();

    // The pieces go in order of dependence: block and fragment output before the body that uses
    // them, the loader after the body since it assigns globals declared there, and the wrapper
    // last as it calls both.
    translation.output = header(stage, translation, layout, textureGlNames);
    translation.output += kVersionLine;
    if (!layout.empty()) translation.output += layout.blockDeclaration(blockName(stage));
    translation.output += fragmentOutput;
    translation.output += body330;
    if (!loader.empty()) translation.output += "\nvoid xlat_loadUniforms()\n{\n" + loader + "}\n";
    // The call depends on the same condition as the function, so main never calls a loader that
    // was not written. It comes before the entry function, which may read the globals it sets.
    translation.output += entryWrapper(stage, !loader.empty());
    translation.log = log;
    return translation;
}

}  // namespace xlat
