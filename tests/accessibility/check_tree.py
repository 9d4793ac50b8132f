#!/usr/bin/python3
# Reads the launcher's accessibility tree over AT-SPI, as a screen reader does, and works it through
# its actions: names in the launcher's language, each one distinct, labels that keep their text,
# links that can be pressed, page buttons that switch pages through their Toggle action.
#   check_tree.py <language: en|es>
import os
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

TEXTS = {
    "en": {
        "games": "Games", "snapshot": "Snapshot of the selected game", "icon": "Icon of the selected game",
        "stats": "Play statistics", "play count": "Play Count: ", "configure": "Configure selected title...",
        "pages": ["Audio page", "Video page", "Input page", "Machine page", "Folders page"],
        "volumes": ["Sound volume", "Music volume"], "input system": "Input system",
        "input lists": ["Action", "Button 1", "Button 2", "Button 3"],
        "links": ["Restore all inputs to default", "Advanced options...", "Restore options"],
        "folder lists": ["ROMS", "Snapshots", "Icons", "Fragment Shader", "Vertex Shader"],
        "drive": "Drive", "tree": "Folder tree", "no": "No", "cancel": "Exit", "options": "Options...",
    },
    "es": {
        "games": "Juegos", "snapshot": "Captura del juego seleccionado", "icon": "Ícono del juego seleccionado",
        "stats": "Estadísticas de juego", "play count": "Partidas jugadas: ",
        "configure": "Configurar el título seleccionado...",
        "pages": ["Página Sonido", "Página Video", "Página Controles", "Página Máquina", "Página Carpetas"],
        "volumes": ["Volumen de sonido", "Volumen de música"], "input system": "Sistema de entrada",
        "input lists": ["Acción", "Botón 1", "Botón 2", "Botón 3"],
        "links": ["Restaurar todos los controles a los por defecto", "Opciones avanzadas...",
                  "Restaurar opciones"],
        "folder lists": ["ROMS", "Capturas de pantalla", "Íconos", "Fragment Shader", "Vertex Shader"],
        "drive": "Unidad", "tree": "Árbol de carpetas", "no": "&No", "cancel": "Salir", "options": "Opciones...",
    },
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return condition


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nodes(root, role=None):
    """Every showing node below root (with the given role)."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            continue
        for child in children:
            if child is None or not showing(child):
                continue
            if role is None or child.getRole() == role:
                found.append(child)
            stack.append(child)
    return found


def launcher_running():
    pid = os.environ.get("LAUNCHER_PID")
    if not pid:
        return True
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_for(what, find, seconds=60.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not launcher_running():
            check(False, "the launcher ended while waiting for " + what)
            sys.exit(1)
        try:
            result = find()
        except Exception:
            result = None
        if result:
            return result
        time.sleep(0.1)
    check(False, "timed out waiting for " + what)
    sys.exit(1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "QuorvantixUI":
            return app
    return None


def labelled_by(node):
    """The names of the labels that name node, as a screen reader reads them for a drop-down."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def named(root, role, name):
    """Nodes called name, by their own name or (drop-downs) by the label that names them."""
    return [n for n in nodes(root, role) if n.name == name or
            (role == pyatspi.ROLE_COMBO_BOX and name in labelled_by(n))]


def act(node, action_name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not check(action_name in names, f"{node.name!r} has no {action_name} action (has {names})"):
        return
    action.doAction(names.index(action_name))


def window(app, role, title_part=None):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.getRole() == role and showing(w) and (title_part is None or title_part in w.name):
            return w
    return None


def every_node(root):
    """Every node below root, shown or not (the entries of closed menus are not shown)."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                found.append(child)
                stack.append(child)
    return found


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def close_dialog(dialog, t):
    cancel = [n for n in nodes(dialog, pyatspi.ROLE_PUSH_BUTTON) if n.name.replace("&", "") == t["cancel"]]
    if check(cancel, "the dialog has a Cancel button"):
        act(cancel[0], "Press")


def no_button(root, text):
    for n in nodes(root, pyatspi.ROLE_PUSH_BUTTON):
        if n.name.replace("&", "") == text.replace("&", ""):
            return n
    return None


def question_window(app, no_text):
    """The shown window that asks a question: the one with a No button."""
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and showing(w) and no_button(w, no_text) is not None:
            return w
    return None


def main():
    t = TEXTS[sys.argv[1]]
    app = wait_for("the launcher on the accessibility bus", application)
    main_window = wait_for("the main window", lambda: window(app, pyatspi.ROLE_FRAME))
    wait_for("the game list", lambda: named(main_window, pyatspi.ROLE_LIST, t["games"]))

    # Pictures are named; the statistics label is read by its text and described by what it is.
    check(named(main_window, pyatspi.ROLE_IMAGE, t["snapshot"]), "snapshot picture named")
    check(named(main_window, pyatspi.ROLE_IMAGE, t["icon"]), "icon picture named")
    stats = [n for n in nodes(main_window, pyatspi.ROLE_LABEL) if n.description == t["stats"]]
    check(len(stats) == 1 and stats[0].name.startswith(t["play count"]),
          f"statistics label reads its text: {[s.name for s in stats]}")

    # The options of one game: its Restore options link is a link that can be pressed.
    buttons = wait_for("the configure button", lambda: named(main_window, pyatspi.ROLE_PUSH_BUTTON, t["configure"]))
    act(buttons[0], "Press")
    dialog = wait_for("the game's options dialog", lambda: window(app, pyatspi.ROLE_DIALOG))
    restore = [n for n in nodes(dialog, pyatspi.ROLE_LINK) if n.name == t["links"][2]]
    if check(restore, "the Restore options link is a link"):
        action = restore[0].queryAction()
        check("Press" in [action.getName(i) for i in range(action.nActions)], "Restore options can be pressed")
    close_dialog(dialog, t)
    wait_for("the game's options dialog to close", lambda: window(app, pyatspi.ROLE_DIALOG) is None)

    # The global options, with all five pages, opened from the Tools menu as a screen reader does.
    options = [n for n in every_node(main_window) if n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == t["options"]]
    if not check(options, "the Options menu entry"):
        sys.exit(1)
    # A menu entry's action returns only when the window it opens is closed again: give up waiting
    # for that reply after a moment, the window is open by then.
    Atspi.set_timeout(1500, 15000)
    try:
        act(options[0], action_names(options[0])[0])
    except GLib.Error:
        pass
    Atspi.set_timeout(25000, 15000)
    dialog = wait_for("the options dialog", lambda: window(app, pyatspi.ROLE_DIALOG))

    # Page buttons: named in the language, switched by their Toggle action.
    pages = [n for n in nodes(dialog) if n.name in t["pages"]]
    check(sorted(p.name for p in pages) == sorted(t["pages"]), f"page buttons: {[p.name for p in pages]}")
    sliders = [n.name for n in nodes(dialog, pyatspi.ROLE_SLIDER)]
    check(all(v in sliders for v in t["volumes"]), f"volume sliders named apart: {sliders}")

    def page(index):
        return [p for p in pages if p.name == t["pages"][index]][0]

    act(page(2), "Toggle")
    input_lists = wait_for("the input page", lambda: [n for n in nodes(dialog, pyatspi.ROLE_LIST)
                                                      if n.name in t["input lists"]])
    check(sorted(n.name for n in input_lists) == sorted(t["input lists"]),
          f"input lists named by their columns: {[n.name for n in input_lists]}")
    check(named(dialog, pyatspi.ROLE_COMBO_BOX, t["input system"]), "input system drop-down named")
    links = {n.name: n for n in nodes(dialog, pyatspi.ROLE_LINK)}
    check(all(name in links for name in t["links"][:2]), f"links: {sorted(links)}")

    # A link is pressed as a screen reader presses it: its question comes up, and is answered No.
    if t["links"][0] in links:
        act(links[t["links"][0]], "Press")
        question = wait_for("the question of the restore link", lambda: question_window(app, t["no"]))
        act(no_button(question, t["no"]), "Press")
        wait_for("the question to close", lambda: question_window(app, t["no"]) is None)

    act(page(4), "Toggle")
    folder_lists = wait_for("the folders page", lambda: [n for n in nodes(dialog, pyatspi.ROLE_LIST)
                                                         if n.name in t["folder lists"]])
    check(sorted(n.name for n in folder_lists) == sorted(t["folder lists"]),
          f"folder lists named apart: {[n.name for n in folder_lists]}")
    check(named(dialog, pyatspi.ROLE_COMBO_BOX, t["drive"]), "drive drop-down named")
    check([n for n in nodes(dialog) if n.name == t["tree"]], "folder tree named")

    # Among the controls a user can reach, no two share a name.
    focusable = [n for n in nodes(dialog) if n.getState().contains(pyatspi.STATE_FOCUSABLE) and n.name
                 and n.getRole() not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL,
                                         pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_MENU_ITEM)]
    seen = {}
    for n in focusable:
        seen.setdefault((n.getRoleName(), n.name), 0)
        seen[(n.getRoleName(), n.name)] += 1
    doubles = [key for key, count in seen.items() if count > 1]
    check(not doubles, f"controls sharing a name: {doubles}")

    close_dialog(dialog, t)
    print("checked: %d failures" % len(failures), flush=True)
    sys.exit(1 if failures else 0)


main()
