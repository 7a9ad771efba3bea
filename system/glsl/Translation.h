#pragma once

#include <string>
#include <vector>

namespace xlat {

enum class Stage { Vertex, Fragment };

// Numeric codes match glslopt_basic_type and glslopt_precision.
enum class BasicType : int {
    Float = 0,
    Int = 1,
    Bool = 2,
    Tex2D = 3,
    Tex3D = 4,
    TexCube = 5,
    Tex2DShadow = 6,
    Tex2DArray = 7,
    Other = 8,
};
enum class Precision : int { High = 0, Medium = 1, Low = 2 };

// One reported input, uniform or texture. `location` is an attribute index,
// a byte offset or a texture binding, depending on the list it is in.
struct VariableDesc {
    std::string name;
    BasicType type = BasicType::Float;
    Precision precision = Precision::High;
    int vectorSize = 1;
    int matrixSize = 1;
    int arraySize = 1;
    int location = 0;
};

// What one successful translation produced.
struct Translation {
    std::string output;
    std::string log;  // warnings
    std::vector<VariableDesc> inputs;
    std::vector<VariableDesc> uniforms;
    std::vector<VariableDesc> textures;
    int uniformTotalSize = 0;
};

}  // namespace xlat
