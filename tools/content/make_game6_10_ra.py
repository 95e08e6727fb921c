"""The AR tap-to-answer activities of lessons 6 and 10 and their camera-less twins.

One description per activity makes two scenes: "Game6_RA" (the AR camera, the image target of the
book page and the content posed on it) and "Game6_RA_SemRA" (the book page as a picture under a
fixed perspective camera, with the same content and the same rounds). Likewise for lesson 10.

Lesson 6 (page 6, numbers 1 to 5): groups of things standing on the page; "Tap the three balls."
A right tap makes the group hop, dance or grow and count itself, and its number stands up behind it.
Lesson 10 (page 10, numbers 1 to 10): ladybirds and bees walking round paths between flowers;
"Tap the seven ladybirds."

Content is laid out in page units: the image target turns the 20 cm page into 10 world units
(PAGE_SCALE units a metre), so the page runs from -5 to 5 across and -7 to 7 from the bottom edge
to the top, and the path walker's fixed 1-unit reach is small beside waypoints 2 units apart.

Also writes the pictures (ladybird, bee, daisy), the animation clips under Animacoes/RA/ and
content/scenes/Game6_RA*.json, Game10_RA*.json (reads the reward and title canvases of
content/scenes/Didaticos.json, so the AR screens look like the lessons' own). The prompts and
counting words it names are lines of spoken_lines.tsv."""
import copy
import json
import math
import re

from content_kit import RESOURCES, ROOT, centred, emoji, save_png, sticker
from speech import spoken

SCENES = ROOT / "content" / "scenes"
CLIPS = RESOURCES / "Animacoes" / "RA"

PAGE_WIDTH_M = 0.20
PAGE_SCALE = 50  # world units per metre
PAGE = (10, 14)  # the page in world units

# The 3D things, from the course's pictures: picture, standee height, wall colour.
THINGS = {
    "fish": ("Imagens/Jogos/Game6/fish", 2.1, "#3C8FD0"),
    "ball": ("Imagens/Jogos/Game6/ball", 1.7, "#505050"),
    "apple": ("Imagens/Jogos/Game6/apple", 1.7, "#B8302A"),
    "ladybird": ("Imagens/Jogos/Game10RA/ladybird", 0.95, "#A02020"),
    "bee": ("Imagens/Jogos/Game10RA/bee", 1.0, "#C89010"),
    "daisy": ("Imagens/Jogos/Game10RA/daisy", 1.3, "#5A9A3A"),
}
PLURAL = {"fish": "fish", "ball": "balls", "apple": "apples", "ladybird": "ladybirds", "bee": "bees"}

# Per round: the thing, how many, where on the page (x, z), and what a right tap does:
#   "hop"   the group's legacy animation (a double hop)
#   "dance" / "grow" / "jump"  the animator state of that name ("grow" holds its last pose)
#   "pulse" the group's NixTween (a scale pulse)
# Lesson 10's groups walk a closed path of three waypoints round their place (path radius).
ACTIVITIES = {
    6: {
        "page": 6, "didatico": 5, "tempo": 4.5,
        "titulo": "Toque no grupo que tem a quantidade pedida!",
        "rounds": [
            ("fish", 1, (-2.7, 5.8), "hop"),
            ("ball", 2, (2.3, 5.6), "dance"),
            ("ball", 3, (-2.75, 1.0), "hop"),
            ("apple", 4, (2.7, 1.0), "pulse"),
            ("apple", 5, (0.0, -3.6), "grow"),
        ],
    },
    10: {
        "page": 10, "didatico": 9, "tempo": 3.5,
        "titulo": "Conte os bichinhos e toque no grupo certo!",
        "rounds": [
            ("ladybird", 7, (-2.6, 4.3), "jump"),
            ("bee", 4, (2.7, 4.4), "hop"),
            ("ladybird", 10, (0.0, 0.0), "jump"),
            ("bee", 6, (2.5, -4.2), "jump"),
            ("ladybird", 3, (-2.7, -4.4), "hop"),
        ],
        "radius": 1.25,
        # Where no walk comes, and with nothing walking just behind them, so no bug hides there.
        "daisies": [(-4.3, -1.3), (4.3, -1.2), (-4.3, 0.7), (4.3, 0.7), (0.0, 4.2), (-0.55, -5.2),
                    (-3.6, 6.6), (3.6, 6.6)],
    },
}
# A group's rows, front (nearest the camera) to back. Standing things keep to two rows, the back
# one half a place aside and a good step behind, so it shows over the front one's shoulders.
# Walking groups are round clumps, since they keep turning as they walk.
ROWS = {
    "standing": {1: [1], 2: [2], 3: [2, 1], 4: [2, 2], 5: [3, 2]},
    "walking": {3: [2, 1], 4: [1, 2, 1], 6: [3, 2, 1], 7: [2, 3, 2], 10: [3, 4, 3]},
}
# Centre to centre along a row: more than a thing's width, so each stands or lies on its own.
SPACING = {"fish": 1.95, "ball": 1.85, "apple": 1.85, "ladybird": 1.35, "bee": 1.45}
# Standing things lean back a little, towards a camera that looks down on the page (as lesson 2's
# animals do), so they read as things and not as coins seen from above.
LEAN = 25
STANDING_ROW_DEPTH = 1.7


# --- pictures, sounds and clips ---------------------------------------------------------------

def pictures():
    # Small pictures: the walls of an extruded picture follow its outline pixel by pixel, and
    # lesson 10 has some fifty of them on the page.
    for name, char in (("ladybird", "🐞"), ("daisy", "🌼"), ("bee", "🐝")):
        save_png(centred(sticker(emoji(char, 104), border=4, shadow=3), 128, 128), f"Jogos/Game10RA/{name}",
                 palette=False)


def sounds():
    for number, activity in ACTIVITIES.items():
        for thing, count, _, _ in activity["rounds"]:
            key = f"{PLURAL[thing]}{count}"
            spoken(f"Game{number}RA/{key}")
            spoken(f"Game{number}RA/conta_{key}")


def curve(prop, keys, path="Corpo", tangents=None):
    c = {"path": path, "property": prop, "keys": keys} if path else {"property": prop, "keys": keys}
    if tangents:
        c["tangents"] = tangents
    return c


CLIP_FILES = {
    # A double hop of the group's body, squashing as it lands.
    "Pulo": {"length": 1.0, "curves": [
        curve("localPosition.y", [[0, 0], [0.22, 0.9], [0.45, 0], [0.68, 0.55], [0.9, 0], [1.0, 0]]),
        curve("localScale.y", [[0, 1], [0.45, 1], [0.5, 0.85], [0.6, 1], [0.9, 1], [0.95, 0.9], [1.0, 1]], tangents="linear")]},
    # Turning from side to side, for as long as the state lasts.
    "Danca": {"length": 0.8, "loop": True, "curves": [
        curve("localRotation.y", [[0, 0], [0.2, 28], [0.6, -28], [0.8, 0]]),
        curve("localPosition.y", [[0, 0], [0.2, 0.3], [0.4, 0], [0.6, 0.3], [0.8, 0]])]},
    # Grows and lifts a little; its last pose is kept.
    "Cresce": {"length": 0.7, "curves": [
        curve("localScale.x", [[0, 1], [0.5, 1.45], [0.7, 1.35]]),
        curve("localScale.y", [[0, 1], [0.5, 1.45], [0.7, 1.35]]),
        curve("localScale.z", [[0, 1], [0.5, 1.45], [0.7, 1.35]]),
        curve("localPosition.y", [[0, 0], [0.7, 0.25]])]},
    # The body at rest.
    "Parado": {"length": 0.1, "curves": [
        curve("localPosition.y", [[0, 0]]), curve("localRotation.y", [[0, 0]]),
        curve("localScale.x", [[0, 1]]), curve("localScale.y", [[0, 1]]), curve("localScale.z", [[0, 1]])]},
    # A bug's waddle (on the body itself).
    "walk": {"length": 0.5, "loop": True, "curves": [
        curve("localRotation.z", [[0, 0], [0.125, 7], [0.375, -7], [0.5, 0]], path=None)]},
    # A bee's hover (on the body itself).
    "fly": {"length": 0.8, "loop": True, "curves": [
        curve("localPosition.y", [[0, 0.3], [0.4, 0.6], [0.8, 0.3]], path=None)]},
    # The success star turning.
    "Brilho": {"length": 1.2, "loop": True, "curves": [
        curve("localRotation.y", [[0, 0], [1.2, 360]], path=None, tangents="linear"),
        curve("localPosition.y", [[0, 2.2], [0.6, 2.6], [1.2, 2.2]], path=None)]},
}


def clips():
    CLIPS.mkdir(parents=True, exist_ok=True)
    for name, clip in CLIP_FILES.items():
        (CLIPS / f"{name}.json").write_text(json.dumps({"clip": name, **clip}, indent=2) + "\n")


# --- scene objects ----------------------------------------------------------------------------

def ref(path):
    return {"ref": path}


def standee(name, thing, position, turn=0.0, lean=LEAN, size=None, texture=None, wall=None):
    """A picture given thickness, standing on the page with its foot at `position`, its top
    leaning `lean` degrees away from the bottom edge; it rests on the back edge of its foot.
    `size`, `texture` and `wall` stand in for a thing's own (the number plates have none)."""
    picture, height, side = THINGS.get(thing, (None, None, None))
    width, height, thick = size or (height, height, round(height * 0.16, 3))
    a = math.radians(lean)
    y = height / 2 * math.cos(a) + thick / 2 * math.sin(a)
    return {"name": name, "transform": {"position": [position[0], round(y, 3), position[1]], "rotation": [lean, turn, 0]},
            "components": [{"type": "MeshRenderer", "fields": {"shape": "Extrusion", "texture": texture or picture,
                                                               "size": [width, height, thick],
                                                               "sideColor": wall or side}}]}


def crawler(name, thing, position, turn=0.0):
    """A bug lying on the page, seen from above, its head the way it walks."""
    picture, length, wall = THINGS[thing]
    thick = round(length * 0.3, 3)
    return {"name": name, "transform": {"position": [position[0], thick / 2, position[1]], "rotation": [90, turn, 0]},
            "components": [{"type": "MeshRenderer", "fields": {"shape": "Extrusion", "texture": picture,
                                                               "size": [length, length, thick], "sideColor": wall}}]}


def formation(thing, count, walk):
    """Places of a group's members round its middle (their mean), from the rows of ROWS: each row
    centred, rows of one length staggered by half a place."""
    rows = ROWS["walking" if walk else "standing"][count]
    step = SPACING[thing]
    depth = step * 0.87 if walk else STANDING_ROW_DEPTH
    stagger = len(rows) > 1 and len(set(rows)) == 1
    places = []
    for r, n in enumerate(rows):
        aside = (step / 4 if r % 2 else -step / 4) if stagger else 0
        places += [((i - (n - 1) / 2) * step + aside, r * depth) for i in range(n)]
    mx = sum(p[0] for p in places) / len(places)
    mz = sum(p[1] for p in places) / len(places)
    return [(round(x - mx, 3), round(z - mz, 3)) for x, z in places]


def group(number, thing, count, where, action, walk):
    key = f"{PLURAL[thing]}{count}"
    places = formation(thing, count, walk)
    height = THINGS[thing][1] * (0.5 if walk else 1)
    xs = [p[0] for p in places]
    zs = [p[1] for p in places]
    if walk:
        front, back, top = min(zs) - SPACING[thing] / 2 - 0.1, max(zs) + SPACING[thing] / 2 + 0.1, height + 0.6
    else:
        # Just round the leaning things, so a tap on a group further back passes over it; the
        # back row's tops, seen from above the front, are still reached through the box's top.
        lean, thick = math.radians(LEAN), height * 0.16
        front, back = min(zs) - thick - 0.1, max(zs) + height * math.sin(lean) / 2 + thick
        top = height * math.cos(lean) + thick * math.sin(lean) + 0.05
    box = [round(max(xs) - min(xs) + SPACING[thing] + 0.2, 3), round(top, 3), round(back - front, 3)]
    members = []
    for i, p in enumerate(places):
        member = (crawler if walk else standee)(f"{thing}{i}", thing, p, turn=(i * 37) % 21 - 10)
        if walk:
            # Each bug waddles (bees: Teste0102 asks for "fly", then "walk", which plays).
            clips_ = ["Animacoes/RA/walk", "Animacoes/RA/fly"] if thing == "bee" else []
            member["components"].append({"type": "LegacyAnimation", "fields": {
                "clip": "Animacoes/RA/walk", "clips": clips_, "playAutomatically": thing != "bee"}})
            if thing == "bee":
                member["components"].append({"type": "Teste0102"})
        members.append(member)
    components = [
        {"type": "BoxCollider", "fields": {"size": box, "center": [0, box[1] / 2, round((front + back) / 2, 3)]}},
        {"type": "InteracaoObjt"},
        {"type": "AudioSource", "enabled": False,
         "fields": {"clip": f"Audios/Game{number}RA/conta_{key}", "playOnAwake": True}},
    ]
    if action == "hop":
        components.append({"type": "LegacyAnimation", "enabled": False,
                           "fields": {"clip": "Animacoes/RA/Pulo", "playAutomatically": True}})
    elif action in ("dance", "grow", "jump"):
        state = {"dance": "Danca", "grow": "Cresce", "jump": "Pulo"}[action]
        components.append({"type": "Animator", "enabled": False, "fields": {
            "parameters": [{"name": state}, {"name": "Idle"}],
            "states": [{"name": "Idle", "clip": "Animacoes/RA/Parado"}, {"name": state, "clip": f"Animacoes/RA/{state}"}],
            "transitions": [{"from": "Idle", "to": state, "conditions": [{"parameter": state}]},
                            {"from": state, "to": "Idle", "conditions": [{"parameter": "Idle"}, {"parameter": state, "value": False}]}],
            "defaultState": "Idle"}})
    elif action == "pulse":
        components.append({"type": "NixTween", "enabled": False, "fields": {
            "go": ref(f"Pagina/Conteudo/{key}/Corpo"), "Loop": True,
            "escala": {"ativo": True, "doEstadoAtual": False, "inicio": [1, 1, 1], "destino": [1.2, 1.2, 1.2],
                       "tempo": 0.35, "espera": 0, "tipo": 0}}})
    children = [{"name": "Corpo", "children": members}]
    if not walk:
        # The group's number, shown once the group is found: a plate at its feet, leaning far back
        # to face the camera, so it hides neither its group nor the one behind.
        number = standee(f"Numero{count}", None, (0, round(min(zs) - 1.2, 3)), lean=60,
                         size=(1.1, 1.1, 0.14), texture=f"Imagens/Jogos/Game10/numero{count}", wall="#E0A030")
        children.append({"name": number.pop("name"), "active": False, **number})
    if walk:
        components.append({"type": "MovimentacaoRA", "fields": {
            "ScriptPoints": ref(f"Pagina/Conteudo/Caminho_{key}"), "Velocidade": 0.7, "VelocidadeRotacao": 3,
            "PathName": f"Caminho_{key}",
            "EventoLiberarClique": [{"target": ref(f"Pagina/Conteudo/{key}"), "component": "MovimentacaoRA", "op": "Anda"}]}})
    return key, {"name": key, "transform": {"position": [where[0], 0, where[1]]}, "components": components,
                 "children": children}


def path_around(key, where, radius):
    """A closed path of three waypoints round the group's place."""
    points = []
    for i in range(3):
        a = math.radians(90 + 120 * i)
        x, z = where[0] + radius * math.cos(a), where[1] + radius * math.sin(a)
        points.append({"name": f"P{i}", "transform": {"position": [round(x, 3), 0, round(z, 3)]}})
    return {"name": f"Caminho_{key}", "components": [{"type": "EditorPoints", "fields": {
        "rayColor": "#FFD040", "Objetos": [ref(f"Pagina/Conteudo/Caminho_{key}/P{i}") for i in range(3)]}}],
        "children": points}


def content(number, activity, camera):
    walk = "radius" in activity
    objects, rounds = [], []
    if not camera:
        # The printed page as a picture, lying flat under the content.
        objects.append({"name": "Folha", "transform": {"rotation": [90, 0, 0]}, "components": [
            {"type": "MeshRenderer", "fields": {"shape": "Quad", "size": [PAGE[0], PAGE[1], 1],
                                                "texture": f"Imagens/Livro/Pagina{activity['page']}", "lit": False,
                                                "sortingOrder": -1}}]})
    for thing, count, where, action in activity["rounds"]:
        key, obj = group(number, thing, count, where, action, walk)
        if walk:
            objects.append(path_around(key, where, activity["radius"]))
        objects.append(obj)
        record = {"StrObj": key, "Audio": f"Audios/Game{number}RA/{key}", "AudioObj": True}
        if not walk:
            record["Obj"] = ref(f"Pagina/Conteudo/{key}/Numero{count}")
        if action == "hop":
            record["Animation"] = True
        elif action == "pulse":
            record["AtivarScript"] = True
        else:
            record["StrAnimacao"] = {"dance": "Danca", "grow": "Cresce", "jump": "Pulo"}[action]
            record["NaoVoltarIdle"] = action == "grow"
        rounds.append(record)
    objects += [standee(f"Margarida{i}", "daisy", p) for i, p in enumerate(activity.get("daisies", []))]
    # The light belongs to the page, so the things are lit alike however the page lies.
    objects.append({"name": "Luz", "transform": {"rotation": [50, -30, 0]},
                    "components": [{"type": "DirectionalLight", "fields": {"intensity": 0.6}}]})
    objects.append({"name": "Efeito", "active": False, "children": [{
        "name": "Estrela", "transform": {"position": [0, 2.2, 0]},
        "components": [{"type": "MeshRenderer", "fields": {"shape": "Extrusion", "texture": "Imagens/Estrela",
                                                           "size": [1.4, 1.4, 0.2], "sideColor": "#E8A800", "lit": False}},
                       {"type": "LegacyAnimation", "fields": {"clip": "Animacoes/RA/Brilho"}}]}]})
    return objects, rounds


# --- the screens around it, from the lesson scene ---------------------------------------------

def lesson_objects():
    scene = json.loads((SCENES / "Didaticos.json").read_text())
    return {o["name"]: o for o in scene["objects"]}


def walk_tree(obj):
    yield obj
    for child in obj.get("children", []):
        yield from walk_tree(child)


def on_click(obj, bindings):
    for c in obj["components"]:
        if c["type"] == "Button":
            c["fields"]["onClick"] = bindings


def reward_canvas(lesson, number, activity):
    canvas = copy.deepcopy(lesson["CanvasRecompensa"])
    r = lambda op, arg=None: [dict({"target": ref("CanvasRecompensa"), "component": "Recompensa", "op": op},
                                   **({} if arg is None else {"arg": arg}))]
    for o in walk_tree(canvas):
        name = o["name"]
        if name == "BtnContinuar":
            on_click(o, r("AtivaScore"))
        elif name == "BtnJogarNovamente":
            on_click(o, r("Voltar", False))
        elif name == "BtnMenuAtividades":
            on_click(o, r("Voltar", True))
        elif name == "BtnProxima":
            on_click(o, r("voltarRA"))
        elif name == "TxtBtnProxima":
            o["components"][0]["fields"]["text"] = "Lição"
        elif name == "TxtLesson":
            o["components"][0]["fields"]["text"] = f"Lesson {number}"
        elif name == "ImgPintar":
            o["components"][0]["fields"]["texture"] = f"Imagens/Recompensa/PintarRA{number}"
        elif name == "ImgPeca":
            o["components"][0]["fields"]["texture"] = f"Imagens/Recompensa/Album{11 + activity['didatico']}"
        if "children" in o:
            o["children"] = [c for c in o["children"] if c["name"] != "BtnRAScore"]
    canvas["components"].append({"type": "Recompensa", "fields": {
        "BoxScore": ref("CanvasRecompensa/Score"), "BoxRecompensa": ref("CanvasRecompensa/BoxRecompensa"),
        "TelaLoad": ref("CanvasLoad"),
        "ImgPintar": f"Imagens/Recompensa/PintarRA{number}",
        "ImgAlbum": f"Imagens/Recompensa/Album{11 + activity['didatico']}",
        "ObjImgPintar": ref("CanvasRecompensa/BoxRecompensa/ImgPintar"),
        "ObjImgAlbum": ref("CanvasRecompensa/BoxRecompensa/ImgPeca"), "RA": True}})
    return canvas


def title_canvas(lesson, number, activity):
    canvas = copy.deepcopy(lesson["CanvasTitulo"])
    for c in canvas["components"]:
        if c["type"] == "AnimacoesTitulo":
            info = copy.deepcopy(next(i for i in c["fields"]["Infos"] if i["NomeJogo"] == f"Game{number}"))
            for step in info["Animacaoes"]:
                if step["NomeObjt"] == "TxtInstrucao" and step.get("Texto"):
                    step["StrTexto"] = activity["titulo"]
            c["fields"] = {"Infos": [info], "RA": True, "NumRA": 0}
    for o in walk_tree(canvas):
        if o["name"] == "TxtTitulo":
            o["components"][0]["fields"]["text"] = f"Lesson {number}"
    return canvas


def button(name, picture, y, op):
    return {"name": name, "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-110, y],
                                   "sizeDelta": [170, 170]},
            "components": [{"type": "Image", "fields": {"sprite": picture, "preserveAspect": True}},
                           {"type": "Button", "fields": {"onClick": [
                               {"target": ref("Jogo"), "component": "GameRAClick", "op": op}]}}]}


def scene(number, activity, camera):
    lesson = lesson_objects()
    objects, rounds = content(number, activity, camera)
    name = f"Game{number}_RA" + ("" if camera else "_SemRA")
    page = f"Imagens/Livro/Pagina{activity['page']}"
    if camera:
        eye = {"name": "Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"nearClipPlane": 0.5, "farClipPlane": 200, "clearColor": "#000000"}},
            {"type": "ArCameraController"}]}
        target = {"name": "Pagina", "components": [{"type": "ImageTarget", "fields": {
            "page": page, "content": ref("Pagina/Conteudo"), "width": PAGE_WIDTH_M, "scale": PAGE_SCALE}}],
            "children": [{"name": "Conteudo", "active": False, "children": objects}]}
    else:
        # A pupil at a desk: the page seen from above its bottom edge, tilted away.
        eye = {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 13.5, -12.5], "rotation": [48, 0, 0]},
               "components": [{"type": "Camera", "fields": {"fieldOfView": 42, "nearClipPlane": 0.5,
                                                            "farClipPlane": 200, "clearColor": "#7A5A40"}}]}
        target = {"name": "Pagina", "children": [{"name": "Conteudo", "children": objects}]}
    canvas_scaler = {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [2208, 1242],
                                                        "matchWidthOrHeight": 0.5}}
    buttons = {"name": "CanvasBotoes", "rect": {}, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 5}}, canvas_scaler, {"type": "ajustaCanvas"}],
        "children": [button("BtnFechar", "Imagens/BtnFechar", -110, "Fechar"),
                     button("BtnAjuda", "Imagens/BtnAjuda", -300, "Ajuda"),
                     button("BtnSom", "Imagens/BtnAudio", -490, "RepeteSom")]}
    # Its own scene stays "LoadingJogos", the way to the activity menu; the close button, the
    # reward's way back to the lesson and the no-camera fallback name theirs.
    loading = copy.deepcopy(lesson["CanvasLoad"])
    game = {"name": "Jogo", "components": [{"type": "AudioSource"}, {"type": "GameRAClick", "fields": {
        "NumDidatico": activity["didatico"], "NumDidaticoRA": activity["didatico"],
        "CanvasRecompensa": ref("CanvasRecompensa"), "CanvasLoading": ref("CanvasLoad"),
        "SomErro": "Audios/SomErroRA", "SomAcerto": "Audios/SomAcertoRA", "Tempo": activity["tempo"],
        "CanvasTitulo": ref("CanvasTitulo"), "Efeito": ref("Pagina/Conteudo/Efeito"), "Lista": rounds}}]}
    return {"scene": name, "objects": [
        eye, lesson["EventSystem"], {"name": "Controle", "components": [{"type": "AudioSource"}]}, game, target,
        buttons, title_canvas(lesson, number, activity), reward_canvas(lesson, number, activity), loading]}


def dump(value):
    """Two-space JSON with short arrays of numbers on one line, as the scene files are written."""
    text = json.dumps(value, indent=2, ensure_ascii=False)
    return re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]",
                  text) + "\n"


def main():
    pictures()
    sounds()
    clips()
    for number, activity in ACTIVITIES.items():
        for camera in (True, False):
            s = scene(number, activity, camera)
            (SCENES / f"{s['scene']}.json").write_text(dump(s))


if __name__ == "__main__":
    main()
