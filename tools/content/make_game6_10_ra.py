"""The AR tap-to-answer activities of lessons 6 and 10 and their camera-less twins.

One description per activity makes two scenes: "Game6_RA" (the AR camera, the image target of the
book page and the content posed on it) and "Game6_RA_SemRA" (the book page as a picture under a
fixed perspective camera, with the same content and the same rounds). Likewise for lesson 10.

Lesson 6 (page 6, numbers 1 to 5): groups of things standing on the page; "Tap the three balls."
A right tap makes the group hop, dance or grow and count itself, and its number stands up behind it.
Lesson 10 (page 10, numbers 1 to 10): ladybirds and bees crawling on the page in rows of up to
five, each group on its own patch of the page; "Tap the seven ladybirds."

Every group keeps to its own clear region of the page: apart from the other groups and from what
the page prints (its title, number tiles, word boxes, page number, the big picture in its circle).
The regions are checked here against a table of the page's printed things (PRINTED); a layout
that breaks them is not written.

Content is laid out in page units: the image target turns the 20 cm page into 10 world units
(PAGE_SCALE units a metre), so the page runs from -5 to 5 across and -7 to 7 from the bottom edge
to the top.

Also writes the pictures (ladybird, bee), the animation clips under Animacoes/RA/ and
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
    "fish": ("Imagens/Jogos/Game6/fish", 1.25, "#3C8FD0"),
    "ball": ("Imagens/Jogos/Game6/ball", 1.05, "#505050"),
    "apple": ("Imagens/Jogos/Game6/apple", 1.05, "#B8302A"),
    "ladybird": ("Imagens/Jogos/Game10RA/ladybird", 0.62, "#A02020"),
    "bee": ("Imagens/Jogos/Game10RA/bee", 0.62, "#C89010"),
}
PLURAL = {"fish": "fish", "ball": "balls", "apple": "apples", "ladybird": "ladybirds", "bee": "bees"}

# Per round: the thing, how many, where on the page (x, z: the group's middle), and what a right
# tap does:
#   "hop"   the group's legacy animation (a double hop)
#   "dance" / "grow" / "jump"  the animator state of that name ("grow" holds its last pose)
#   "pulse" the group's NixTween (a scale pulse)
# Lesson 10's bugs crawl in place (a waddle; bees hover), in the rows that CRAWL_ROWS gives.
ACTIVITIES = {
    6: {
        "page": 6, "didatico": 5, "tempo": 4.5,
        "tema": "Numbers 1 to 5", "exemplo": ("ball", 3),
        "titulo": "Toque no grupo que tem a quantidade pedida!",
        "rounds": [
            ("fish", 1, (-0.6, -2.1), "hop"),
            ("ball", 2, (-3.5, -2.1), "dance"),
            ("ball", 3, (2.95, -2.1), "hop"),
            ("apple", 4, (-1.3, 1.8), "pulse"),
            ("apple", 5, (3.05, 1.8), "grow"),
        ],
    },
    10: {
        "page": 10, "didatico": 9, "tempo": 3.5, "crawl": True,
        "tema": "Numbers 1 to 10", "exemplo": ("bee", 4),
        "titulo": "Conte os bichinhos e toque no grupo certo!",
        "rounds": [
            ("ladybird", 7, (-0.15, 4.45), "jump"),
            ("bee", 4, (-3.2, -2.92), "hop"),
            ("ladybird", 10, (2.3, -2.68), "jump"),
            ("bee", 6, (3.8, -0.64), "jump"),
            ("ladybird", 3, (-3.0, -6.35), "hop"),
        ],
    },
}
# What each page prints, in page units, that no group may cover: boxes (x0, z0, x1, z1) and circles
# (x, z, radius), measured on Imagens/Livro/PaginaN (1181 x 1654 pixels for 10 x 14 units).
PRINTED = {
    # Page 6's fruit and its carrot are no count of this activity's things: only its apple is kept
    # clear, and only of the apples (a box with a thing's name keeps only that thing out).
    6: {"boxes": [(-4.4, 4.9, 4.4, 6.4),      # the title box
                  (-4.4, -5.8, 4.4, -3.4),    # the word boxes
                  (-0.6, -6.8, 0.6, -5.9),    # the page number
                  (-4.45, -0.65, -3.1, 0.75, "apple")],  # the apple
        "circles": []},
    10: {"boxes": [(-4.4, 4.9, 4.4, 6.4),     # the title box
                   (-4.4, -5.8, 4.4, -3.4),   # the word boxes
                   (-0.6, -6.8, 0.6, -5.9),   # the page number
                   (-4.0, 2.5, -2.45, 4.05),  # 8
                   (2.85, 2.95, 4.35, 4.6),   # 6
                   (-4.4, 0.3, -3.05, 1.7),   # 5
                   (3.0, 0.4, 4.4, 1.8),      # 2
                   (-4.5, -1.45, -2.95, 0.05),  # 7
                   (-3.3, -2.45, -1.95, -1.15),  # 3
                   (-1.7, -3.4, 0.0, -1.75)],   # 4
         "circles": [(0.0, 0.92, 2.8)]},      # the ladybird's circle
}
# How far apart two groups keep, in units, and how far a group keeps from a printed thing.
APART = 0.4
CLEAR = 0.05
# A group's rows, front (nearest the camera) to back. Standing things keep to two rows, the back
# one half a place aside and a good step behind, so it shows over the front one's shoulders.
ROWS = {1: [1], 2: [2], 3: [3], 4: [2, 2], 5: [3, 2]}
# Crawling groups in rows of up to five, a row split in blocks where it is long (seven: four and
# three), as children count them.
CRAWL_ROWS = {3: [[3]], 4: [[4]], 6: [[2], [2], [2]], 7: [[4, 3]], 10: [[5], [5]]}
# Centre to centre along a row: more than a thing's width, so each stands or lies on its own.
SPACING = {"fish": 1.3, "ball": 1.2, "apple": 1.2, "ladybird": 0.74, "bee": 0.74}
CRAWL_ROW_DEPTH = 0.66
CRAWL_BLOCK_GAP = 0.45
# Standing things lean back a little, towards a camera that looks down on the page (as lesson 2's
# animals do), so they read as things and not as coins seen from above.
LEAN = 25
STANDING_ROW_DEPTH = 1.1
# The number plate a right tap stands up at a standing group's feet: its side, and how far in
# front of the front row.
PLATE = 0.8
PLATE_AHEAD = 0.8


# --- pictures, sounds and clips ---------------------------------------------------------------

def pictures():
    # Small pictures: the walls of an extruded picture follow its outline pixel by pixel, and
    # lesson 10 has some fifty of them on the page.
    for name, char in (("ladybird", "🐞"), ("bee", "🐝")):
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
    # The success star turning in its own plane and bobbing.
    "Brilho": {"length": 1.2, "loop": True, "curves": [
        curve("localRotation.z", [[0, 0], [1.2, -360]], path=None, tangents="linear"),
        curve("localPosition.y", [[0, 0], [0.6, 0.35], [1.2, 0]], path=None)]},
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


def formation(thing, count, crawl):
    """Places of a group's members round its middle: standing things in the rows of ROWS (each row
    centred, rows of one length staggered by half a place), crawling ones in the rows and blocks of
    CRAWL_ROWS (rows front to back, blocks of a row a gap apart)."""
    step = SPACING[thing]
    places = []
    if crawl:
        for r, blocks in enumerate(CRAWL_ROWS[count]):
            width = (sum(blocks) - 1) * step + (len(blocks) - 1) * CRAWL_BLOCK_GAP
            x = -width / 2
            for n in blocks:
                for _ in range(n):
                    places.append((x, -r * CRAWL_ROW_DEPTH))
                    x += step
                x += CRAWL_BLOCK_GAP
    else:
        rows = ROWS[count]
        stagger = len(rows) > 1 and len(set(rows)) == 1
        for r, n in enumerate(rows):
            aside = (step / 4 if r % 2 else -step / 4) if stagger else 0
            places += [((i - (n - 1) / 2) * step + aside, r * STANDING_ROW_DEPTH) for i in range(n)]
    mx = (max(p[0] for p in places) + min(p[0] for p in places)) / 2
    mz = (max(p[1] for p in places) + min(p[1] for p in places)) / 2
    return [(round(x - mx, 3), round(z - mz, 3)) for x, z in places]


def footprint(thing, count, where, crawl):
    """The part of the page a group covers (x0, z0, x1, z1): its members and, for standing things,
    what they hide behind them as the camera looks down the page, and the number plate in front."""
    places = formation(thing, count, crawl)
    half = THINGS[thing][1] / 2
    x0, x1 = min(p[0] for p in places) - half, max(p[0] for p in places) + half
    depth = half if crawl else half * 0.35  # crawlers lie flat; standing things' feet are thin
    z0, z1 = min(p[1] for p in places) - depth, max(p[1] for p in places) + depth
    if not crawl:
        # Seen from a pupil's seat a standing thing hides about its height of page behind it.
        z0 -= PLATE_AHEAD + PLATE / 2 - half * 0.35
        z1 += THINGS[thing][1] * 1.2
    return (where[0] + x0, where[1] + z0, where[0] + x1, where[1] + z1)


def check_layout(number, activity):
    """Each group clear of the page's print and of the other groups, or no scene is written."""
    crawl = activity.get("crawl", False)
    printed = PRINTED[activity["page"]]
    regions = []
    for thing, count, where, _ in activity["rounds"]:
        key = f"{PLURAL[thing]}{count}"
        x0, z0, x1, z1 = footprint(thing, count, where, crawl)
        if x0 < -4.85 or x1 > 4.85 or z0 < -6.85 or z1 > 6.85:
            raise SystemExit(f"lesson {number}: {key} runs off the page's frame")
        for bx0, bz0, bx1, bz1, *only in printed["boxes"]:
            if only and only[0] != thing:
                continue
            if x0 < bx1 + CLEAR and bx0 - CLEAR < x1 and z0 < bz1 + CLEAR and bz0 - CLEAR < z1:
                raise SystemExit(f"lesson {number}: {key} covers the print at {(bx0, bz0, bx1, bz1)}")
        for cx, cz, r in printed["circles"]:
            nx, nz = min(max(cx, x0), x1), min(max(cz, z0), z1)
            if math.hypot(cx - nx, cz - nz) < r + CLEAR:
                raise SystemExit(f"lesson {number}: {key} covers the printed circle")
        for other, (ox0, oz0, ox1, oz1) in regions:
            if x0 < ox1 + APART and ox0 - APART < x1 and z0 < oz1 + APART and oz0 - APART < z1:
                raise SystemExit(f"lesson {number}: {key} is too close to {other}")
        regions.append((key, (x0, z0, x1, z1)))


def group(number, thing, count, where, action, crawl):
    key = f"{PLURAL[thing]}{count}"
    places = formation(thing, count, crawl)
    height = THINGS[thing][1] * (0.5 if crawl else 1)
    xs = [p[0] for p in places]
    zs = [p[1] for p in places]
    if crawl:
        front, back, top = min(zs) - SPACING[thing] / 2 - 0.05, max(zs) + SPACING[thing] / 2 + 0.05, height + 0.6
    else:
        # Just round the leaning things, so a tap on a group further back passes over it; the
        # back row's tops, seen from above the front, are still reached through the box's top.
        lean, thick = math.radians(LEAN), height * 0.16
        front, back = min(zs) - thick - 0.1, max(zs) + height * math.sin(lean) / 2 + thick
        top = height * math.cos(lean) + thick * math.sin(lean) + 0.05
    box = [round(max(xs) - min(xs) + SPACING[thing] + (0.1 if crawl else 0.2), 3), round(top, 3), round(back - front, 3)]
    members = []
    for i, p in enumerate(places):
        member = (crawler if crawl else standee)(f"{thing}{i}", thing, p, turn=(i * 37) % 21 - 10)
        if crawl:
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
    if not crawl:
        # The group's number, shown once the group is found: a plate at its feet, leaning far back
        # to face the camera, so it hides neither its group nor the one behind.
        number = standee(f"Numero{count}", None, (0, round(min(zs) - PLATE_AHEAD, 3)), lean=60,
                         size=(PLATE, PLATE, 0.12), texture=f"Imagens/Jogos/Game10/numero{count}", wall="#E0A030")
        children.append({"name": number.pop("name"), "active": False, **number})
    return key, {"name": key, "transform": {"position": [where[0], 0, where[1]]}, "components": components,
                 "children": children}


def content(number, activity, camera):
    crawl = activity.get("crawl", False)
    check_layout(number, activity)
    objects, rounds = [], []
    if not camera:
        # The printed page as a picture, lying flat under the content.
        objects.append({"name": "Folha", "transform": {"rotation": [90, 0, 0]}, "components": [
            {"type": "MeshRenderer", "fields": {"shape": "Quad", "size": [PAGE[0], PAGE[1], 1],
                                                "texture": f"Imagens/Livro/Pagina{activity['page']}", "lit": False,
                                                "sortingOrder": -1}}]})
    for thing, count, where, action in activity["rounds"]:
        key, obj = group(number, thing, count, where, action, crawl)
        objects.append(obj)
        record = {"StrObj": key, "Audio": f"Audios/Game{number}RA/{key}", "AudioObj": True}
        if not crawl:
            record["Obj"] = ref(f"Pagina/Conteudo/{key}/Numero{count}")
        if action == "hop":
            record["Animation"] = True
        elif action == "pulse":
            record["AtivarScript"] = True
        else:
            record["StrAnimacao"] = {"dance": "Danca", "grow": "Cresce", "jump": "Pulo"}[action]
            record["NaoVoltarIdle"] = action == "grow"
        rounds.append(record)
    # The light belongs to the page, so the things are lit alike however the page lies.
    objects.append({"name": "Luz", "transform": {"rotation": [50, -30, 0]},
                    "components": [{"type": "DirectionalLight", "fields": {"intensity": 0.6}}]})
    # The success star over the tapped group (just over a crawling one, so it hides little of the
    # page behind), turned to the camera, spinning in its own plane.
    objects.append({"name": "Efeito", "active": False, "children": [{
        "name": "Brilho", "transform": {"position": [0, 1.0 if crawl else 2.0, 0]}, "components": [{"type": "OlhaCamera"}],
        "children": [{
            "name": "Estrela",
            "components": [{"type": "MeshRenderer", "fields": {"shape": "Extrusion", "texture": "Imagens/Estrela",
                                                               "size": [1.2, 1.2, 0.15], "sideColor": "#E8A800",
                                                               "lit": False}},
                           {"type": "LegacyAnimation", "fields": {"clip": "Animacoes/RA/Brilho"}}]}]}]})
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


def picture_ui(name, picture, at, size):
    return {"name": name, "rect": {"anchoredPosition": list(at), "sizeDelta": list(size)},
            "components": [{"type": "RawImage", "fields": {"texture": picture, "raycastTarget": False}}]}


def text_ui(name, value, at, size, font, colour="#4A3B2AFF"):
    return {"name": name, "rect": {"anchoredPosition": list(at), "sizeDelta": list(size)},
            "components": [{"type": "Text", "fields": {"text": value, "fontSize": font, "alignment": 4,
                                                       "color": colour, "bold": True, "raycastTarget": False}}]}


def title_canvas(lesson, number, activity, camera):
    """The help: what to do on this screen. An example of a round (a number, then a group of that
    many, as on the page), and the instruction; the camera scene also shows the page to point at."""
    canvas = copy.deepcopy(lesson["CanvasTitulo"])
    canvas["components"] = [c for c in canvas["components"] if c["type"] != "AnimacoesTitulo"]
    for o in walk_tree(canvas):
        if o["name"] == "TxtTitulo":
            o["components"][0]["fields"]["text"] = f"Lesson {number}"
        elif o["name"] == "BtnFecharTitulo":
            on_click(o, [{"target": ref("Jogo"), "component": "GameRAClick", "op": "Ajuda"}])
    thing, count = activity["exemplo"]
    picture = THINGS[thing][0]
    left = -330 if camera else -120
    example = [text_ui("TxtTema", activity["tema"], (0, 240), (1400, 100), 72, "#B8487EFF"),
               picture_ui("NumeroExemplo", f"Imagens/Jogos/Game10/numero{count}", (left - 170, -20), (170, 170)),
               picture_ui("SetaExemplo", "Imagens/SetaAvancar", (left, -20), (120, 120))]
    side = 150
    for i in range(count):
        example.append(picture_ui(f"FiguraExemplo{i}", picture, (left + 180 + i * side, -20), (side - 10, side - 10)))
    if camera:
        example.append(picture_ui("FiguraPagina", f"Imagens/Livro/Pagina{activity['page']}", (600, -20), (190, 266)))
    instruction = (f"Aponte a câmera para a página {activity['page']} do livro.\n" if camera else "") + activity["titulo"]
    example.append(text_ui("TxtInstrucao", instruction, (0, -290), (1600, 190), 58))
    canvas["children"] = [c for c in canvas["children"] if c["name"] != "BtnFecharTitulo"] + example + [
        c for c in canvas["children"] if c["name"] == "BtnFecharTitulo"]
    return canvas


def page_hint(activity):
    """After a moment without the page, the page's small picture and where to point the camera."""
    page = activity["page"]
    hint = {"name": "Aviso", "active": False, "rect": {"anchoredPosition": [0, 0], "sizeDelta": [1500, 520]},
            "components": [{"type": "Image", "fields": {"sprite": "Imagens/CaixaMensagem", "raycastTarget": False}}],
            "children": [picture_ui("FiguraPagina", f"Imagens/Livro/Pagina{page}", (-520, 0), (300, 420)),
                         text_ui("TxtAviso", f"Aponte a câmera para a página {page} do livro", (170, 0), (980, 400), 72)]}
    return {"name": "CanvasAviso", "rect": {}, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 6}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [2208, 1242],
                                            "matchWidthOrHeight": 0.5}},
        {"type": "ajustaCanvas"},
        {"type": "AvisoPagina", "fields": {"Pagina": f"Pagina{page}", "Aviso": ref("CanvasAviso/Aviso"),
                                           "CanvasRecompensa": ref("CanvasRecompensa"), "Espera": 1.0}}],
        "children": [hint]}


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
        buttons, *([page_hint(activity)] if camera else []), title_canvas(lesson, number, activity, camera),
        reward_canvas(lesson, number, activity), loading]}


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
