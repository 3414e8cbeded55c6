#!/usr/bin/env python3
"""Pictures of the prop prefabs for docs/levels.md, drawn by the game itself.

    python3 docs/props/make_pictures.py [build/tarvo [NAME ...]]

For each prop a tiny scene (camera, a strip of ground with its top at y 0, the prefab instance) is
written into a temporary copy of assets/ and shown headless for a few frames with --screenshot.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, 'docs', 'props')

# name: (camera centre (x, y), half height of the view, objects placed over the ground)
def inst(prefab, pos, **more):
    o = {'prefab': 'Prefabs/' + prefab, 'pos': pos}
    o.update(more)
    return o

# Objects the props of the extra levels refer to.
SIZE = {'name': 'Size', 'components': [{'type': 'EXScaleLevel'}]}
CARDS = [{'name': 'Cards', 'components': [{'type': 'Ex12CardManager', 'finalEventTrigger': 'Removed'}]},
         {'name': 'Removed', 'components': [{'type': 'TriggerCondition'}]}]
PIPE = {'name': 'Pipe', 'pos': [8, -5], 'components': [{'type': 'EventMoveAdd', 'moveAdd': [0, 2, 0]}]}

PICTURES = {
    'Gang': ((0, 0.8), 1.4, [inst('Monsters/Gang', [0, 0.4])]),
    'Walker': ((0, 0.8), 1.4, [inst('Monsters/Walker', [0, 0.4])]),
    'KeyMonster': ((0, 0.9), 1.4, [inst('Monsters/KeyMonster', [0, 0.4])]),
    'Dog': ((0, 0.8), 1.4, [inst('Monsters/Dog', [0, 0.3])]),
    'Shooter': ((-1, 0.8), 1.4, [inst('Props/Shooter', [0.6, 0.5],
                                      set={'BulletTemplate': {'active': True, 'pos': [-1.8, 0.05]}})]),
    'Spike': ((0, 0.6), 1.2, [inst('Props/Spike', [-0.5, 0]), inst('Props/Spike', [0.5, 0])]),
    'HiddenSpike': ((0, 0.6), 1.2, [inst('Props/HiddenSpike', [0, 0], set={'Art': {'active': True}})]),
    'Cloud': ((0, 1.6), 1.4, [inst('Props/Cloud', [0, 1.8])]),
    'Spring': ((0, 0.8), 1.4, [inst('Props/Spring', [0, 0])]),
    'Pipe': ((2, 0.8), 2.2, [inst('Props/Pipe', [0, 1], set={'Exit': {'pos': [4, -0.5]}})]),
    'QuestionBox': ((0, 1.9), 1.5, [inst('Props/QuestionBox', [-0.8, 2]),
                                    inst('Props/QuestionBox', [0.8, 2], set={'Mark': {'active': False},
                                                                             'Star': {'active': True, 'pos': [0, 0.9]}})]),
    'QuestionBoxContents': ((0, 1.0), 1.4, [
        {'name': 'Star', 'pos': [-1.5, 1], 'scale': 0.8, 'components': [{'type': 'SpriteRenderer', 'sprite': 'Art/world/super_star'}]},
        {'name': 'Coin', 'pos': [-0.5, 1], 'scale': 0.8, 'components': [{'type': 'SpriteRenderer', 'sprite': 'Art/world/coin'}]},
        {'name': 'Mushroom', 'pos': [0.5, 1], 'scale': 0.8, 'components': [{'type': 'SpriteRenderer', 'sprite': 'Art/world/mushroom'}]},
        {'name': 'Spine', 'pos': [1.5, 1], 'rot': 180, 'components': [{'type': 'SpriteRenderer', 'sprite': 'Art/world/spike'}]}]),
    'Pan': ((0, 0.6), 1.2, [inst('Props/Pan', [0, 0])]),
    'Brick': ((0, 1.9), 1.5, [inst('Props/Brick', [-0.5, 2]), inst('Props/Brick', [0.5, 2])]),
    'BreakableWall': ((0, 1.5), 1.8, [inst('Props/BreakableWall', [0, 0])]),
    'Lever': ((0, 0.7), 1.2, [inst('Props/Lever', [0, 0.25])]),
    'ColorWall': ((-1.2, 1.4), 1.8, [inst('Props/ColorWall', [1, 0]), inst('Props/PushBoxRed', [-3.2, 0.5]),
                                      inst('Props/PushBoxBlue', [-2.2, 0.5]), inst('Props/PushBoxGreen', [-1.2, 0.5])]),
    'PushBoxes': ((0, 0.8), 1.4, [inst('Props/PushBoxRed', [-1.1, 0.5]), inst('Props/PushBoxBlue', [0, 0.5]),
                                  inst('Props/PushBoxGreen', [1.1, 0.5])]),
    'NumberBox': ((0, 1.1), 1.3, [inst('Props/NumberBox', [-0.6, 1.2]),
                                  inst('Props/NumberBox', [0.6, 1.2], components=[{'type': 'NumberBox', 'curNumber': 7}])]),
    'Counter': ((0, 1.0), 1.0, [inst('Props/Counter', [0, 1], components=[{'type': 'UpdateCountMeshText', 'strKey': 'ui_total_time_value', 'startCount': 3}])]),
    'Countdown': ((0, 1.0), 1.0, [inst('Props/Countdown', [0, 1], set={'Display': {'active': True}, 'Display/Text:TextMesh': {'text': '3'}})]),
    'Grass': ((0, 0.8), 1.4, [inst('Props/Grass', [0, 0], scale=[2, 1]), inst('Unit', [0.3, 0.5])]),
    'Water': ((0, 0), 1.8, [inst('Props/Water', [0, 0])]),
    'Plank': ((0, 1.2), 1.4, [inst('Props/Plank', [0, 1.2])]),
    'DragBlock': ((0, 1.0), 1.4, [inst('Props/DragBlock', [0, 1.2])]),
    'Lid': ((0, 0.8), 1.2, [inst('Props/Lid', [0, 0.15])]),
    'Clock': ((0, 1.5), 1.5, [inst('Props/Clock', [0, 1.5], set={'Minute': {'rot': -60}, 'Hour': {'rot': -150}})]),
    'MovingPlatform': ((1.5, 1.2), 1.6, [inst('Props/MovingPlatform', [0, 1.2], components=[{'type': 'PingPongMoveAdv', 'moveOnStart': False}]),
                                         {'name': 'Arrow', 'pos': [2.8, 1.2], 'rot': 90, 'scale': 0.5,
                                          'components': [{'type': 'SpriteRenderer', 'sprite': 'Art/world/goal_arrow', 'color': '#FFFFFFA0'}]}]),
    'Fish': ((0, 0), 1.8, [inst('Props/Water', [0, 0]),
                           inst('Props/Fish', [0, -0.9], components=[{'type': 'FishCtrl', 'moveSpeed': 0.01}])]),
    'Ball': ((0, 0.8), 1.4, [inst('Props/Ball', [0, 0.45])]),
    'Wheel': ((0, 0.8), 1.4, [inst('Props/Wheel', [0, 0.5], components=[{'type': 'TweenRotation', 'playOnStart': False}])]),
    'FallingBlocks': ((1, 2.0), 1.8, [inst('Props/FallingBlocks', [0, 3])]),
    'Potion': ((0, 0.8), 1.2, [SIZE] + [
        inst('Props/Potion', [x, 0.5], components=[{'type': 'EXScalePotion', 'pitionType': kind, 'esl': 'Size'}],
             set={'Art:SpriteRenderer': {'color': tint}})
        for x, kind, tint in ((-1.5, 'N2S', '#6EC6FF'), (-0.5, 'S2N', '#8EE27A'), (0.5, 'N2B', '#FF7A6E'), (1.5, 'B2N', '#8EE27A'))]),
    'ScaleSpring': ((0, 0.8), 1.4, [SIZE, inst('Props/ScaleSpring', [0, 0], components=[{'type': 'EXScaleSpring', 'exScaleLevel': 'Size'}])]),
    'Card': ((0, 1.4), 1.4, CARDS + [
        inst('Props/Card', [-1.2, 1.5], components=[{'type': 'Ex12Card', 'cardManager': 'Cards'}]),
        inst('Props/Card', [0, 1.5], components=[{'type': 'Ex12Card', 'cardManager': 'Cards'}],
             set={'Face': {'active': True}, 'Face/Number:TextMesh': {'text': '3'}}),
        inst('Props/Card', [1.2, 1.5], components=[{'type': 'Ex12Card', 'cardManager': 'Cards'}],
             set={'Face': {'active': True}, 'Face/Number:TextMesh': {'text': '5'}, 'Trap': {'active': True, 'pos': [0, -1.5]}})]),
    'Door': ((0, 1.1), 1.4, [inst('Props/Door', [-1.3, 0]),
                             inst('Props/Door', [0, 0], components=[{'type': 'ExDoor', 'curColor': 'Yellow'}],
                                  set={'Art:SpriteRenderer': {'color': '#FFE46A'}}),
                             inst('Props/Door', [1.3, 0], components=[{'type': 'ExDoor', 'curColor': 'Blue'}],
                                  set={'Art:SpriteRenderer': {'color': '#7A8CFF'}})]),
    'Battery': ((3.45, 0.8), 2.2, [PIPE, inst('Props/Battery', [0, 0.8], components=[{'type': 'ExBattery', 'moveAdd': 'Pipe:EventMoveAdd'}],
                                             set={f'{w}:SpriteRenderer': {'color': '#00FF00'} for w in ('Line1', 'Line2', 'LineBox1', 'Line3', 'Line4')})]),
    'FloorButton': ((0, 0.6), 1.2, [{'name': 'Order', 'components': [{'type': 'HellNumber3', 'boxs': ['Prop1']}]}] + [
        inst('Props/FloorButton', [x, 0], components=[{'type': 'HellNumber3Box', 'hn3': 'Order'}], set=dict({'Digit:TextMesh': {'text': d}}, **more))
        for x, d, more in ((-1.1, '2', {}), (0, '3', {'Up': {'active': False}, 'Down': {'active': True}, 'Round': {'active': True}}),
                           (1.1, '1', {}))]),
    'NumberKey': ((0, 1.1), 1.3, [{'name': 'Code', 'components': [{'type': 'HellNumber', 'numberList': [3, 1, 2]}]}] + [
        inst('Props/NumberKey', [x, 1.2], components=[{'type': 'HellNumberButton', 'hellNumber': 'Code'}], set={'Digit:TextMesh': {'text': d}})
        for x, d in ((-1.2, '3'), (0, '1'), (1.2, '2'))]),
    'HellBattery': ((1.6, 1.2), 1.5, [inst('Props/HellBattery', [0, 1.2],
                                       set={'Cell:SpriteRenderer': {'color': '#FFD84A'}, 'CellCap:SpriteRenderer': {'color': '#FFD84A'}})]),
    'LightsGrid': ((0, 2.2), 2.0, [inst('Props/LightsGrid', [0, 2.2],
                                        set={f'Cell{i}:SpriteRenderer': {'color': '#FFCC33'} for i in (1, 3, 4, 5, 7)})]),
    'PinHint': ((0, 1.0), 2.2, [inst('Props/PinHint', [0, 1.0], active=True)]),
}


def scene(cam, size, objs):
    (cx, cy) = cam
    ground = {'name': 'Ground', 'pos': [cx - 10, -2],
              'components': [{'type': 'TileMap', 'rows': ['T' * 20, 'f' * 20], 'generateColliders': True,
                              'legend': ['T=Art/terrain/ground_top', 'f=Art/terrain/ground_fill']}]}
    texts = {'name': 'Localization', 'components': [{'type': 'Localization', 'languages': ['Language/English']}]}
    camera = {'name': 'Main Camera', 'pos': [cx, cy, -10],
              'components': [{'type': 'Camera', 'orthographicSize': size, 'backgroundColor': '#8FD3F0'}]}
    for i, o in enumerate(objs):
        o.setdefault('name', f'Prop{i}')
    return {'kind': 'scene', 'objects': [camera, ground, texts] + objs}


def main():
    tarvo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'tarvo')
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, 'assets')
        shutil.copytree(os.path.join(ROOT, 'assets'), assets, ignore=shutil.ignore_patterns('Sound'))
        # Further arguments name the pictures to draw (all by default).
        only = set(sys.argv[2:])
        for name, (cam, size, objs) in PICTURES.items():
            if only and name not in only:
                continue
            # Water and fish have no ground where the pool is.
            doc = scene(cam, size, objs)
            if name in ('Water', 'Fish'):
                doc['objects'][1]['components'][0]['rows'] = ['T' * 8 + '...' + 'T' * 9, 'f' * 8 + '...' + 'f' * 9]
                doc['objects'][1]['pos'] = [-9.5, -2]
            with open(os.path.join(assets, 'Scenes', 'PropPicture.json'), 'w') as f:
                json.dump(doc, f)
            out = os.path.join(OUT, name + '.png')
            subprocess.run([tarvo, '--headless', '--assets', assets, '--scene', 'PropPicture', '--language', 'English',
                            '--frames', '3', '--screen', '480x270', '--screenshot', out], check=True)
            print('wrote', os.path.relpath(out, ROOT))


if __name__ == '__main__':
    main()
