#!/usr/bin/env python3
"""Checks the one-way order of the source folders: a folder includes only itself
and the folders listed for it. Run by the build; prints each crossing include
and fails when there is one."""
import os
import re
import sys

# Each folder and the folders it may include, lowest layers first. A file
# belongs to the longest folder that holds it.
LAYERS = {
    "platform/abi": [],
    "platform/system": ["platform/abi"],
    "platform/video": ["platform/abi"],
    "platform/com": ["platform/abi", "platform/system"],
    "platform/window": ["platform/abi", "platform/system", "platform/video"],
    "platform/screen": ["platform/abi", "platform/system", "platform/video", "platform/window"],
    "platform/webview/interface": ["platform/abi", "platform/system", "platform/com"],
    "platform/webview/channel": ["platform/abi", "platform/system", "platform/com",
                                 "platform/webview/interface"],
    "platform/webview/setup": ["platform/abi", "platform/system", "platform/com",
                               "platform/webview/interface", "platform/webview/channel"],
    "platform/webview": ["platform"],
    "failure": ["platform"],
    "player/common": ["platform"],
    "player/mpv": ["platform", "player/common"],
    "player/vlc": ["platform", "player/common"],
    "player": ["platform", "player/common", "player/mpv", "player/vlc"],
    "settings": ["platform"],
    "bridge": ["platform", "failure", "player", "settings"],
    "desktop": ["platform", "failure", "player", "settings"],
    "app/browser": ["platform", "failure", "player", "settings", "bridge", "app"],
    "app": ["platform", "failure", "player", "settings", "bridge", "desktop", "app/browser"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    best = None
    for folder in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def allowed(layer, target):
    return target == layer or any(target == a or target.startswith(a + "/") for a in LAYERS[layer])


def main(root):
    crossings = []
    for folder in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".in")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                layer = layer_of(path)
                if layer != folder:
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                for include in INCLUDE.findall(text):
                    target = layer_of(include)
                    if target is None or not os.path.exists(os.path.join(root, include)):
                        continue
                    if not allowed(layer, target):
                        crossings.append(f"{path}: includes {include} ({layer} may not include {target})")
    for line in crossings:
        print(line, file=sys.stderr)
    return 1 if crossings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
