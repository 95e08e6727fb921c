// The thirteen built-in pictures of the pixel-art game, in picture order. Each row is 11 cells:
// '.' is an empty cell, a digit k paints with palette colour k. Colours are 8-bit RGB.
// tools/content/make_pixel.py reads this table to draw the choice buttons, so the pictures on the
// buttons are always the ones the grid builds.
#include <array>
#include <string_view>

#include "painting/PixelData.h"

namespace meadow {

namespace {

struct Rgb {
    int r, g, b;
};

struct Desenho {
    const char* nome;
    std::vector<Rgb> cores;
    std::array<std::string_view, PixelData::kLado> linhas;
};

// BEGIN FIGURAS
const Desenho kDesenhos[PixelData::kFiguras] = {
    // 0: apple: red fruit, dark red shade, brown stem, green leaf, white highlight
    {"maca",
     {{252, 24, 37}, {153, 5, 19}, {179, 92, 70}, {43, 253, 106}, {255, 255, 255}},
     {
         "....3.444..",
         "....33.444.",
         ".111.3.222.",
         "11551122222",
         "11511111222",
         "11111111122",
         "15111111122",
         "11111111122",
         "11111111222",
         ".111111222.",
         "...12222...",
     }},
    // 1: fish: orange body, dark orange fins, black eye, white stripe, yellow tail
    {"peixe",
     {{255, 150, 40}, {230, 90, 30}, {40, 40, 50}, {255, 255, 255}, {255, 210, 60}},
     {
         "...........",
         "....222....",
         "...22222...",
         "..1114111.5",
         ".131141111.",
         "11111411155",
         ".11114111.5",
         "..111411...",
         "....2......",
         "...........",
         "...........",
     }},
    // 2: teddy bear: brown fur, tan muzzle and belly, black eyes and nose, pink ears
    {"ursinho",
     {{150, 95, 55}, {225, 185, 135}, {40, 35, 35}, {245, 150, 170}},
     {
         "11.......11",
         "141..1..141",
         ".111111111.",
         ".113111311.",
         ".111232111.",
         ".111222111.",
         "..1111111..",
         ".111222111.",
         "11112221111",
         ".111222111.",
         ".111...111.",
     }},
    // 3: rainbow: red, orange, yellow, green and blue arcs over white clouds
    {"arcoiris",
     {{235, 60, 60}, {250, 150, 40}, {250, 220, 50}, {80, 190, 80}, {60, 130, 230}, {255, 255, 255}},
     {
         "..1111111..",
         ".122222221.",
         "12233333221",
         "12334443321",
         "12344544321",
         "12345.54321",
         "12345.54321",
         "12345.54321",
         "6666...6666",
         ".66.....66.",
         "...........",
     }},
    // 4: house: red roof, cream walls, brown door and chimney, blue windows, green grass
    {"casa",
     {{210, 70, 60}, {250, 225, 170}, {140, 90, 50}, {120, 190, 240}, {90, 180, 70}},
     {
         ".....1..3..",
         "....111.3..",
         "...111113..",
         "..1111111..",
         "11111111111",
         ".222222222.",
         ".244222442.",
         "52442224425",
         "52222332225",
         "52222332225",
         "55555555555",
     }},
    // 5: beach ball: red, white, blue and yellow panels, pink shine
    {"bola",
     {{230, 50, 50}, {255, 255, 255}, {60, 120, 220}, {255, 205, 50}, {255, 190, 190}},
     {
         "....111....",
         "..1111222..",
         ".511112222.",
         ".551112222.",
         "11111222333",
         "44444443333",
         "44444433333",
         ".444443333.",
         ".444433333.",
         "..4443333..",
         "...44333...",
     }},
    // 6: school backpack: blue bag, yellow handle and pocket, grey buckle
    {"mochila",
     {{60, 120, 210}, {250, 190, 60}, {80, 80, 90}},
     {
         "...22222...",
         "..2.....2..",
         ".111111111.",
         "11111111111",
         "11111111111",
         "11222222211",
         "11223332211",
         "11222222211",
         "11111111111",
         "11111111111",
         ".11.....11.",
     }},
    // 7: car: red body, light blue windows, black wheels
    {"carro",
     {{230, 60, 60}, {170, 220, 250}, {50, 50, 60}},
     {
         "...........",
         "...........",
         "...1111111.",
         "..12212221.",
         ".1122122211",
         "11111111111",
         "11111111111",
         "11111111111",
         "11331113311",
         ".333...333.",
         ".333...333.",
     }},
    // 8: sun: yellow face, orange rays, brown eyes and smile, pink cheeks
    {"sol",
     {{255, 215, 50}, {250, 150, 30}, {90, 60, 40}, {250, 140, 150}},
     {
         "2....2....2",
         ".2...2...2.",
         "...11111...",
         "..1111111..",
         "..1311131..",
         ".211111112.",
         "..1411141..",
         "..1133311..",
         "...11111...",
         ".2...2...2.",
         "2....2....2",
     }},
    // 9: ladybird: red wings, black head, spots and antennae, white eyes, brown legs
    {"joaninha",
     {{225, 40, 40}, {35, 35, 40}, {255, 255, 255}, {120, 80, 60}},
     {
         "...2...2...",
         "....222....",
         "...23232...",
         "..1112111..",
         ".221121122.",
         "41111211114",
         ".111121111.",
         ".122121221.",
         "41111211114",
         "..1112111..",
         "...........",
     }},
    // 10: capital letter A: purple letter, yellow bar
    {"letraA",
     {{140, 90, 210}, {255, 200, 60}},
     {
         "...11111...",
         "..111.111..",
         "..111.111..",
         ".111...111.",
         ".11.....11.",
         ".222222222.",
         "12222222221",
         "111.....111",
         "111.....111",
         "111.....111",
         "111.....111",
     }},
    // 11: three balls: red, yellow, blue
    {"tresBolas",
     {{230, 50, 50}, {255, 205, 50}, {60, 120, 220}},
     {
         "...........",
         "...........",
         "...........",
         "111.222.333",
         "111.222.333",
         "111.222.333",
         "...........",
         "...........",
         "...........",
         "...........",
         "...........",
     }},
    // 12: number 10: green one with a dark green shade, orange zero with a dark orange inside
    {"numero10",
     {{80, 180, 90}, {250, 150, 40}, {40, 120, 60}, {200, 100, 30}},
     {
         "...........",
         ".13..2222..",
         "113.224422.",
         ".13.24..42.",
         ".13.24..42.",
         ".13.24..42.",
         ".13.224422.",
         "1133.2222..",
         "...........",
         "...........",
         "...........",
     }},
};
// END FIGURAS

} // namespace

std::vector<Figura> figurasPixel() {
    std::vector<Figura> figuras;
    for (const auto& desenho : kDesenhos) {
        Figura figura;
        for (const auto& cor : desenho.cores)
            figura.CoresParaEscolher.push_back({cor.r / 255.0f, cor.g / 255.0f, cor.b / 255.0f, 1.0f});
        for (std::string_view texto : desenho.linhas) {
            Linha linha;
            for (char c : texto) linha.Pixel.push_back(c == '.' ? 0 : c - '0');
            figura.Linhas.push_back(std::move(linha));
        }
        figuras.push_back(std::move(figura));
    }
    return figuras;
}

} // namespace meadow
