#!/usr/bin/env python3
"""Writes the battle templates under assets/Prefabs/Game. Run from anywhere:

    python3 tools/art_battle/gen_battle_templates.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefabs", "Game")

TAG = {"type": "SceneObjectProperty"}


def sprite(path, order, **extra):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    c.update(extra)
    return c


def health_bar(y, fill, order):
    # "Health" sits at the bar's left edge, so scaling it along x empties the
    # bar towards the left.
    return {
        "name": "HealthBar",
        "position": [0, y, 0],
        "components": [sprite("Images/Battle/health_bg", order)],
        "children": [
            {
                "name": "Health",
                "position": [-0.38, 0, 0],
                "children": [{"name": "Fill", "position": [0.38, 0, 0], "components": [sprite(fill, order + 1)]}],
            }
        ],
    }


def write(rel, node):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(node, f, ensure_ascii=False, indent=2)
        f.write("\n")


def player():
    write(
        "Player",
        {
            "name": "Player",
            "components": [TAG],
            "children": [
                {
                    "name": "Img",
                    "position": [0, 0.2, 0],
                    "components": [
                        sprite("Images/Battle/hero", 10),
                        {
                            "type": "Animator",
                            "states": {
                                "idle": {"frames": ["Images/Battle/hero"], "fps": 4, "loop": True},
                                "attack": {
                                    "frames": ["Images/Battle/hero_attack", "Images/Battle/hero_attack"],
                                    "fps": 8,
                                    "loop": False,
                                    "next": "idle",
                                },
                            },
                            "defaultState": "idle",
                        },
                    ],
                },
                health_bar(0.95, "Images/Battle/health_fill_hero", 20),
            ],
        },
    )


def monster(config_id):
    kind = config_id % 1000
    if kind < 1 or kind > 5:
        kind = 1
    boss = config_id >= 2000
    alive = "Images/cold_ember/monster%d_1" % kind
    write(
        "Monsters/Monster%d" % config_id,
        {
            "name": "Monster%d" % config_id,
            "components": [TAG],
            "children": [
                {
                    "name": "Img",
                    "scale": [1.6, 1.6, 1] if boss else [1, 1, 1],
                    # The states carry no frames: the code sets the alive and dead sprites.
                    "components": [
                        sprite(alive, 12 if boss else 11, **({"color": "#FFD0D0"} if boss else {})),
                        {"type": "Animator", "states": {"idle": {"frames": []}, "attack": {"frames": []}}},
                    ],
                },
                health_bar(0.85 if boss else 0.55, "Images/Battle/health_fill", 20),
            ],
        },
    )


def bullets():
    write(
        "Bullets/BulletMonster",
        {"name": "BulletMonster", "components": [TAG, sprite("Images/Battle/bullet_monster", 30)]},
    )
    write(
        "Bullets/JianGuang",
        {"name": "JianGuang", "components": [TAG, sprite("Images/Battle/sword_light", 31)]},
    )


def marks():
    write(
        "DamageMO",
        {
            "name": "DamageMO",
            "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [96, 96]},
            "components": [{"type": "Image", "sprite": "Images/Battle/hit_mark", "raycastTarget": False}],
        },
    )
    write(
        "TextMO",
        {
            "name": "TextMO",
            "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [320, 64]},
            "components": [
                {
                    "type": "Text",
                    "text": "",
                    "fontSize": 39,
                    "color": "#FFF17A",
                    "alignment": "MiddleCenter",
                    "horizontalOverflow": "Overflow",
                    "raycastTarget": False,
                }
            ],
        },
    )
    frames = ["Images/Battle/death_%d" % i for i in range(1, 5)]
    write(
        "DeathEffect",
        {
            "name": "DeathEffect",
            "children": [
                {
                    "name": "Img",
                    "components": [
                        sprite(frames[0], 40),
                        {"type": "MySpriteEffect", "FPS": 15, "SpriteFrames": frames, "Loop": False},
                    ],
                }
            ],
        },
    )


def effect_img(frames, order, loop, death=None, scale=None):
    fx = {"type": "MySpriteEffect", "FPS": 10, "SpriteFrames": frames, "Loop": loop}
    if death:
        fx["DeathFPS"] = 12
        fx["DeathSpriteFrames"] = death
    img = {"name": "Img", "components": [sprite(frames[0], order), fx]}
    if scale:
        img["scale"] = scale
    return img


def spells():
    # The burst art is 2 units across; the area has radius 2.
    for name, art in (("SkillFeng", "feng"), ("SkillIce", "ice"), ("SkillThor", "thor")):
        frames = ["Images/Battle/skill_%s_%d" % (art, i) for i in (1, 2)]
        write(
            "Bullets/" + name,
            {"name": name, "components": [TAG], "children": [effect_img(frames, 32, True, scale=[2, 2, 1])]},
        )
    boom = ["Images/Battle/skill_fire_boom_%d" % i for i in (1, 2, 3)]
    write(
        "Bullets/SkillFire",
        {
            "name": "SkillFire",
            "components": [TAG],
            "children": [effect_img(["Images/Battle/skill_fire"], 32, True, death=boom)],
        },
    )
    write(
        "SkillForward",
        {"name": "SkillForward", "scale": [4, 4, 1], "components": [sprite("Images/Battle/skill_forward", 9)]},
    )


def swords():
    write("Sword", {"name": "Sword", "components": [TAG, sprite("Images/Battle/flying_sword", 33)]})
    write(
        "Bullets/SwordBullet",
        {
            "name": "SwordBullet",
            "components": [TAG, sprite("Images/Battle/sword_bullet", 33)],
            "children": [
                {
                    "name": "Trail",
                    "components": [
                        {
                            "type": "TrailRenderer",
                            "time": 0.25,
                            "width": 0.18,
                            "startColor": "#BFEAFF",
                            "endColor": "#BFEAFF00",
                        }
                    ],
                }
            ],
        },
    )


def main():
    player()
    for base in (1000, 2000):
        for k in range(1, 6):
            monster(base + k)
    bullets()
    marks()
    spells()
    swords()


if __name__ == "__main__":
    main()
