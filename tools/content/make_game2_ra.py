"""Lesson 2 on the book page, the AR drag-and-place activity: the scenes "Game2_RA" (the camera,
the page's image target and the content posed on it) and "Game2_RA_SemRA" (the same content on
the page shown as a picture, under a fixed perspective camera), both from the one description
below, and the pictures only these scenes use.

The content stands on page 2 in its own units: one unit is 10 cm (the image target's scale is 10
world units per metre), x to the page's right, y up out of it, z towards its top edge, the origin
in the page's middle; the page is 2 x 2.8 units. The four animals of the page's word list stand
along its lower half, the house and the pond on its upper half; a prompt names one animal per
round ("Put the cat in the house.", Audios/Game2/*, from spoken_lines.tsv) and the pupil drags it
into the drop area over the homes.

Writes Imagens/Jogos/Game2RA/casa, lago, brilho (3D silhouettes), Animacoes/PularRA and GirarRA
(clips on the animals' "Modelo"), content/scenes/Game2_RA.json and Game2_RA_SemRA.json.
Run with Debian's /usr/bin/python3 (Pillow). Output is deterministic."""
import json
import math

from content_kit import RESOURCES, ROOT, emoji, save_png, sticker
from speech import spoken

SCENES = ROOT / "content" / "scenes"
REF = [2208, 1242]
INK = "#4A3B2AFF"
PAGE_W, PAGE_H = 2.0, 2.8
UNITS_PER_METRE = 10

# name, picture, round prompt, position on the page (x, z), home, how it celebrates
ANIMALS = [
    ("Gato", "cat", (-0.72, -0.55), "Casa", "Animator"),
    ("Cachorro", "dog", (-0.24, -0.55), "Casa", "Animation"),
    ("Peixe", "fish", (0.24, -0.55), "Lago", "Animator"),
    ("Pato", "duck", (0.72, -0.55), "Lago", "Animation"),
]
ANIMAL = 0.46  # side of an animal's picture, units
HOMES = [("Casa", "casa", (-0.5, 0.5)), ("Lago", "lago", (0.5, 0.5))]
HOME = 0.8
THICK = 0.06
# Standing things lean back a little, towards a camera that looks down on the page.
LEAN = 25


def obj(name, position=None, rotation=None, scale=None, components=(), children=(), active=True, tag=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    t = {}
    if position is not None:
        t["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ui(name, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), components=(), children=(), active=True, stretch=False):
    o = {"name": name}
    if not active:
        o["active"] = False
    if stretch:
        o["rect"] = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    else:
        o["rect"] = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
                     "sizeDelta": list(size)}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(value, size, bold=True, colour=INK):
    return comp("Text", text=value, fontSize=size, alignment=4, bold=bold, color=colour, raycastTarget=False)


def image(sprite, **more):
    return comp("Image", sprite=sprite, preserveAspect=True, **more)


def canvas(name, order, children, active=True, components=()):
    return {"name": name, **({} if active else {"active": False}), "rect": {},
            "components": [comp("Canvas", sortingOrder=order),
                           comp("CanvasScaler", uiScaleMode=1, referenceResolution=REF, matchWidthOrHeight=0.5),
                           comp("ajustaCanvas"), *components],
            "children": children}


def call(target, component, op, arg=None):
    b = {"target": {"ref": target}, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


# --- pictures and clips ------------------------------------------------------------------------

def pictures():
    save_png(sticker(emoji("🏠", 300), border=10, shadow=0), "Jogos/Game2RA/casa", palette=False)
    save_png(sticker(emoji("🌊", 300), border=10, shadow=0), "Jogos/Game2RA/lago", palette=False)
    save_png(sticker(emoji("🌟", 200), border=6, shadow=0), "Jogos/Game2RA/brilho", palette=False)


def clips():
    folder = RESOURCES / "Animacoes"
    hop = {"clip": "PularRA", "length": 0.7, "loop": True, "curves": [
        {"path": "Modelo", "property": "localPosition.y", "keys": [[0, 0], [0.25, 0.22], [0.5, 0], [0.7, 0]]},
        {"path": "Modelo", "property": "localScale.y", "tangents": "linear",
         "keys": [[0, 1], [0.08, 0.86], [0.2, 1.08], [0.5, 1], [0.56, 0.9], [0.7, 1]]}]}
    spin = {"clip": "GirarRA", "length": 1.2, "curves": [
        {"path": "Modelo", "property": "localRotation.y", "tangents": "flat", "keys": [[0, 0], [1.2, 360]]},
        {"path": "Modelo", "property": "localPosition.y", "keys": [[0, 0], [0.6, 0.18], [1.2, 0]]}]}
    # The success star turning in its own plane, and breathing a little.
    glow = {"clip": "BrilhoRA", "length": 1.6, "loop": True, "curves": [
        {"property": "localRotation.z", "tangents": "linear", "keys": [[0, 0], [1.6, -360]]},
        {"property": "localScale.x", "keys": [[0, 1], [0.8, 1.15], [1.6, 1]]},
        {"property": "localScale.y", "keys": [[0, 1], [0.8, 1.15], [1.6, 1]]}]}
    for clip in (hop, spin, glow):
        (folder / f"{clip['clip']}.json").write_text(dump(clip) + "\n", encoding="utf-8")


# --- the content on the page -------------------------------------------------------------------

def animal(name, picture, at, home, celebrate):
    x, z = at
    return obj(name, position=(x, ANIMAL / 2, z), rotation=[LEAN, 0, 0], tag="ObjetosArrastar", components=[
        comp("BoxCollider", size=[ANIMAL, ANIMAL, THICK * 2]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DragDrop3D", PosCerto={"ref": f"Pagina2/Conteudo/{home}/Lugar{name}"}, ObjetoCerto=True),
        comp("Animator", enabled=False, states=[{"name": "Festa", "clip": "Animacoes/PularRA"}]),
        comp("LegacyAnimation", enabled=False, clip="Animacoes/GirarRA", playAutomatically=False),
    ], children=[obj("Modelo", components=[
        comp("MeshRenderer", shape="Extrusion", texture=f"Imagens/Jogos/Game2/{picture}",
             size=[ANIMAL, ANIMAL, THICK], sideColor="#F4EEE2")])])


def home(name, picture, at, guests):
    x, z = at
    places = []
    for i, guest in enumerate(guests):
        side = -1 if i == 0 else 1
        # In front of the home, a little smaller, turned a little towards each other.
        places.append(obj(f"Lugar{guest}", position=(side * 0.22, -HOME / 2 + ANIMAL * 0.4, -0.3),
                          rotation=[0, -side * 12, 0], scale=[0.8, 0.8, 0.8]))
    return obj(name, position=(x, HOME / 2, z), rotation=[LEAN, 0, 0], components=[
        comp("MeshRenderer", shape="Extrusion", texture=f"Imagens/Jogos/Game2RA/{picture}",
             size=[HOME, HOME, THICK], sideColor="#EFE6D6")], children=places)


def drop_area():
    """Tall boxes over each home: a drag runs parallel to the screen, so an animal carried towards
    the top of the page also rises from it."""
    boxes = [obj(f"Colisor{name}", position=(x, 0.55, z - 0.25), tag="Colisor",
                 components=[comp("BoxCollider", size=[0.95, 1.3, 1.1], isTrigger=True)])
             for name, _, (x, z) in HOMES]
    rings = [obj(f"Marca{name}", position=(x, 0.004, z - 0.2), rotation=[90, 0, 0], components=[
        comp("MeshRenderer", shape="Quad", size=[0.95, 0.75, 1], color="#FFF4A0B0", lit=False, sortingOrder=-1)])
             for name, _, (x, z) in HOMES]
    return obj("ColisorPadrao", active=False, children=rings + boxes)


def content(with_page):
    children = []
    if with_page:
        # The printed page itself, flat on the desk.
        children.append(obj("Livro", rotation=[90, 0, 0], components=[
            comp("MeshRenderer", shape="Quad", texture="Imagens/Livro/Pagina2", size=[PAGE_W, PAGE_H, 1], lit=False,
                 sortingOrder=-2)]))
    children.append(obj("Luz", rotation=[55, -30, 0], components=[
        comp("DirectionalLight", intensity=0.55, ambient=[0.55, 0.55, 0.55, 1]), comp("PosiFixaGameRA")]))
    guests = {h: [a[0] for a in ANIMALS if a[3] == h] for h, _, _ in HOMES}
    children += [home(n, p, at, guests[n]) for n, p, at in HOMES]
    children += [animal(*a) for a in ANIMALS]
    children.append(drop_area())
    # The success star: moved onto the placed animal, above its head, lit by nothing (it glows) and
    # turned to the camera, spinning in its own plane.
    children.append(obj("Efeito", active=False, children=[
        obj("Brilho", position=(0, ANIMAL * 1.45, 0), components=[comp("OlhaCamera")], children=[
            obj("Estrela", components=[
                comp("MeshRenderer", shape="Extrusion", texture="Imagens/Jogos/Game2RA/brilho", size=[0.42, 0.42, 0.04],
                     sideColor="#F2B632", lit=False),
                comp("LegacyAnimation", clip="Animacoes/BrilhoRA", playAutomatically=True)])])]))
    return obj("Conteudo", components=[comp("JogosRA_VerificaObj")], children=children)


# --- the screens over it -----------------------------------------------------------------------

def buttons():
    # One column in the top-right corner, as in the other camera activities and the lessons; the
    # lesson's name is in the help, so nothing lies over the page.
    def button(name, picture, y):
        return ui(name, (-110, y), (170, 170), (1, 1), [image(picture), comp("Button")])
    return canvas("Canvas", 5, [
        button("BtnFechar", "Imagens/BtnFechar", -110),
        button("BtnAjuda", "Imagens/BtnAjuda", -300),
        button("BtnSom", "Imagens/BtnAudio", -490),
    ])


def page_hint():
    """After a moment without the page, the page's small picture and where to point the camera."""
    hint = ui("Aviso", (0, 0), (1500, 520), active=False, components=[
        comp("Image", sprite="Imagens/CaixaMensagem", raycastTarget=False)], children=[
        ui("FiguraPagina", (-520, 0), (300, 420), components=[
            comp("RawImage", texture="Imagens/Livro/Pagina2", raycastTarget=False)]),
        ui("TxtAviso", (170, 0), (980, 400), components=[text("Aponte a câmera para a página 2 do livro", 72)]),
    ])
    return canvas("CanvasAviso", 6, [hint], components=[
        comp("AvisoPagina", Pagina="Pagina2", Aviso={"ref": "CanvasAviso/Aviso"},
             CanvasRecompensa={"ref": "CanvasRecompensa"}, Espera=1.0)])


def help_canvas(camera):
    return canvas("CanvasTitulo", 8, [
        ui("Escurece", stretch=True, components=[comp("Image", color=[0.16, 0.11, 0.07, 0.55])]),
        ui("CaixaTitulo", (0, -10), (1700, 960), components=[comp("Image", sprite="Imagens/CaixaMensagem")]),
        ui("TxtTitulo", (0, 340), (1400, 150), components=[text("Lesson 2", 120)]),
        ui("FiguraGato", (-330, 40), (300, 300), components=[image("Imagens/Jogos/Game2/cat", raycastTarget=False)]),
        ui("Seta", (0, 40), (180, 180), components=[image("Imagens/SetaAvancar", raycastTarget=False)]),
        ui("FiguraCasa", (330, 40), (300, 300), components=[image("Imagens/Jogos/Game2RA/casa", raycastTarget=False)]),
        ui("TxtInstrucao", (0, -250), (1500, 200), components=[
            text(("Aponte a câmera para a página 2 do livro.\n" if camera else "")
                 + "Ouça e arraste o animal até a casa dele!", 58)]),
        ui("BtnFecharAjuda", (760, 400), (170, 170), components=[image("Imagens/BtnFechar"), comp("Button")]),
    ], active=False)


def reward_canvas():
    box = ui("BoxRecompensa", (0, -10), (1900, 1100), components=[comp("Image", sprite="Imagens/CaixaMensagem")], children=[
        ui("TxtParabens", (0, 440), (1700, 120), components=[text("Parabéns! Você ganhou:", 84)]),
        {**ui("ImgPintar", (-440, 70), (960, 960), components=[comp("RawImage", texture="Imagens/Recompensa/PintarRA2")]),
         "transform": {"scale": [0.52, 0.52, 1]}},
        ui("TxtPintar", (-440, -240), (800, 80), components=[text("Um desenho para pintar", 50)]),
        {**ui("AlbumFundo", (440, 70), (1024, 768), components=[
            comp("RawImage", texture="Imagens/Recompensa/AlbumFundo", raycastTarget=False)]),
         "transform": {"scale": [0.6, 0.6, 1]}},
        {**ui("ImgPeca", (440, 70), (1024, 768), components=[
            comp("RawImage", texture="Imagens/Recompensa/Album12", raycastTarget=False)]),
         "transform": {"scale": [0.6, 0.6, 1]}},
        ui("TxtPeca", (440, -240), (800, 80), components=[text("Uma figura para o álbum", 50)]),
        ui("BtnContinuar", (0, -405), (660, 150), components=[
            comp("Image", sprite="Imagens/CaixaMensagem", color=[0.62, 0.86, 0.52, 1]),
            comp("Button", onClick=[call("CanvasRecompensa", "Recompensa", "AtivaScore")])], children=[
            ui("SetaContinuar", (-240, 0), (130, 130), components=[image("Imagens/SetaAvancar")]),
            ui("TxtContinuar", (70, 0), (460, 110), components=[text("Continuar", 66)])]),
    ])

    def score_button(name, sprite, binding, label=None):
        children = [ui(f"Txt{name}", (0, -150), (520, 80), components=[text(label, 46)])] if label else []
        return {"name": name, "rect": {"sizeDelta": [210, 210]},
                "components": [image(sprite), comp("Button", onClick=[binding])], "children": children}

    score = ui("Score", (0, -10), (1600, 1000), components=[comp("Image", sprite="Imagens/CaixaMensagem")], active=False,
               children=[
        ui("Estrela0", (-280, 300), (190, 190), components=[image("Imagens/Estrela", raycastTarget=False)]),
        ui("Estrela1", (0, 340), (230, 230), components=[image("Imagens/Estrela", raycastTarget=False)]),
        ui("Estrela2", (280, 300), (190, 190), components=[image("Imagens/Estrela", raycastTarget=False)]),
        ui("TxtLesson", (0, 140), (1200, 150), components=[text("Lesson 2", 120)]),
        ui("TxtMuitoBem", (0, 30), (1200, 90), components=[text("Muito bem!", 64, bold=False)]),
        ui("Botoes", (0, -170), (1500, 210), components=[
            comp("GridLayoutGroup", cellSize=[210, 210], spacing=[150, 0], childAlignment=4, constraint=2,
                 constraintCount=1)], children=[
            score_button("BtnJogarNovamente", "Imagens/BtnVoltar", call("CanvasRecompensa", "Recompensa", "Voltar", False),
                         "Jogar de novo"),
            score_button("BtnMenuAtividades", "Imagens/BtnAtividades", call("CanvasRecompensa", "Recompensa", "Voltar", True)),
            score_button("BtnProxima", "Imagens/SetaAvancar", call("CanvasRecompensa", "Recompensa", "ProximoJogo", True),
                         "Voltar à lição"),
        ]),
    ])
    recompensa = comp("Recompensa", BoxScore={"ref": "CanvasRecompensa/Score"},
                      BoxRecompensa={"ref": "CanvasRecompensa/BoxRecompensa"}, TelaLoad={"ref": "TelaLoad"},
                      ImgPintar="Imagens/Recompensa/PintarRA2", ImgAlbum="Imagens/Recompensa/Album12",
                      ObjImgPintar={"ref": "CanvasRecompensa/BoxRecompensa/ImgPintar"},
                      ObjImgAlbum={"ref": "CanvasRecompensa/BoxRecompensa/ImgPeca"}, RA=True)
    return canvas("CanvasRecompensa", 10, [
        ui("Escurece", stretch=True, components=[comp("Image", color=[0.16, 0.11, 0.07, 0.55])]), box, score],
        active=False, components=[recompensa])


def loading_screen():
    return canvas("TelaLoad", 12, [
        ui("Fundo", stretch=True, components=[comp("RawImage", texture="Imagens/FundoAbertura")]),
        ui("Logo", (0, 200), (900, 450), components=[image("Imagens/Logo", raycastTarget=False)]),
        ui("Caixa", (0, -330), (1500, 400), components=[comp("Image", sprite="Imagens/CaixaMensagem", raycastTarget=False)]),
        ui("TxtCarregando", (0, -290), (1300, 90), components=[text("Carregando…", 56, bold=False)]),
        ui("SliderLogin", (0, -400), (1200, 72), components=[
            comp("Image", sprite="Imagens/BarraFundo"),
            comp("Slider", fillRect={"ref": "TelaLoad/SliderLogin/Preenche"}, interactable=False)], children=[
            {"name": "Preenche", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
             "components": [comp("Image", sprite="Imagens/BarraPreenche")]}]),
    ], active=False, components=[comp("Loading", Barra={"ref": "TelaLoad/SliderLogin"}, Cena="LoadingJogos")])


def activity():
    rounds = [{"NomeObjeto": name, "Audio": "Audios/" + spoken(f"Game2/{picture}").path,
               "ColisorCerto": {"ref": f"Pagina2/Conteudo/ColisorPadrao/Colisor{home}"},
               "Objeto": {"ref": f"Pagina2/Conteudo/{name}"},
               "Animator": celebrate == "Animator", "Animation": celebrate == "Animation"}
              for name, picture, _, home, celebrate in ANIMALS]
    return obj("JogosRA", components=[comp("AudioSource"), comp(
        "JogosRA", NumJogo=1, NumJogoDidatico=1, Lista=rounds, PodeArrastar=False, TelaLoad={"ref": "TelaLoad"},
        CanvasTitulo={"ref": "CanvasTitulo"}, CanvasRecompensa={"ref": "CanvasRecompensa"},
        Efeito={"ref": "Pagina2/Conteudo/Efeito"}, ColisorPadrao={"ref": "Pagina2/Conteudo/ColisorPadrao"})])


# --- the two scenes ----------------------------------------------------------------------------

def camera_scene():
    eye = obj("Camera", tag="MainCamera", components=[
        comp("Camera", nearClipPlane=0.05, farClipPlane=50, clearColor="#000000FF"), comp("ArCameraController")])
    page = obj("Pagina2", components=[comp("ImageTarget", page="Imagens/Livro/Pagina2",
                                           content={"ref": "Pagina2/Conteudo"}, width=PAGE_W / UNITS_PER_METRE,
                                           scale=UNITS_PER_METRE)], children=[content(False)])
    return eye, page


def still_scene():
    # The view of the stand-in camera movie: the page 42 cm away, its top edge tilted 32 degrees away.
    distance, tilt = 4.3, 32
    eye = obj("Camera", tag="MainCamera",
              position=(0, distance * math.cos(math.radians(tilt)), -distance * math.sin(math.radians(tilt))),
              rotation=[90 - tilt, 0, 0],
              components=[comp("Camera", fieldOfView=40, nearClipPlane=0.05, farClipPlane=50, clearColor="#8C6A4EFF")])
    return eye, obj("Pagina2", children=[content(True)])


def scene(name, parts, camera):
    eye, page = parts
    objects = [eye, obj("EventSystem", components=[comp("EventSystem")]),
               obj("Controle", components=[comp("AudioSource")]), activity(), page,
               buttons(), *([page_hint()] if camera else []), help_canvas(camera), reward_canvas(), loading_screen()]
    return {"scene": name, "objects": objects}


def dump(value, indent=0):
    """JSON with every object or list that fits on one line kept on it, like the other scene files."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    pictures()
    clips()
    for name, parts, camera in (("Game2_RA", camera_scene(), True), ("Game2_RA_SemRA", still_scene(), False)):
        (SCENES / f"{name}.json").write_text(dump(scene(name, parts, camera)) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
