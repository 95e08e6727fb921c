// The touch-target check over dump-tree output: what it counts and what it leaves alone.
#include <gtest/gtest.h>

#include "tests/app/TouchTargets.h"

TEST(TouchTargets, FindsSmallActiveControlsOnlyWhereAPupilTapsThem) {
    const std::string dump = R"dump(log line before
scene "menuPrincipal"
  CanvasMenu (Canvas, CanvasScaler) @640,360 size 1280x720
    BtnSair (Image, Button) @40,40 size 30x30
    TelaGaleria (Image) @640,360 size 1280x720
      BtnVai (Image, Button) @1200,360 size 47.5x90
      BtnVolta (Image, Button) @80,360 size 64x64
      Foto [inactive] (RawImage, Button)
      Rotulo (Text) @640,30 size 20x20 "Galeria"
scene "Selfie"
  Canvas (Canvas) @640,360 size 1280x720
    BtnMenu (Image, Button) @100,100 size 120x40
    Buddy (Image, ButtonLike) @100,100 size 10x10
capture: wrote x.png
  Stray (Button) @1,1 size 1x1
)dump";
    // BtnSair is small but outside TelaGaleria, and Foto is inactive with no size. Rotulo and
    // Buddy have no tappable component, and Stray comes after the capture line that ended the
    // tree. BtnVai fails by its width, 47.5 against 48, and BtnMenu by its height.
    EXPECT_EQ(testsupport::smallTouchTargets(dump),
              (std::vector<std::string>{"menuPrincipal: CanvasMenu/TelaGaleria/BtnVai (47.500000x90.000000)",
                                        "Selfie: Canvas/BtnMenu (120.000000x40.000000)"}));
    // BtnVai, BtnVolta and BtnMenu: the count includes BtnVolta, which is large enough.
    EXPECT_EQ(testsupport::touchTargetsSeen(dump), 3);
}
