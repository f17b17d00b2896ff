#!/usr/bin/env python3
"""Opens a page in headless Chromium and reports the text of one element as it changes.

Driven through the browser's remote debugging protocol, since a headless browser that dumps
its DOM waits for the page's event stream to end first. Usage:

    navigateur_cdp.py URL SELECTOR SECONDS [WIDTH]

WIDTH: the page is laid out as on a phone of that many CSS pixels (a touch screen, twice as
many device pixels). Prints "PRET" once the page has loaded and the element exists, then
"TEXTE <json string>" each time the element's text changes, for SECONDS at most; "ERREUR
<reason>" on failure. Meanwhile it obeys lines on its standard input:

    EVALUER <expression>   prints "VALEUR <json of the expression's value>"
    CAPTURE <file.png>     writes a picture of the whole page, prints "CAPTURE"
    RECHARGER              loads the page again, prints "PRET" once the element exists
"""
import base64
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket  # Debian's python3-websocket


def main():
    adresse, selecteur, duree = sys.argv[1], sys.argv[2], float(sys.argv[3])
    largeur = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("ERREUR chromium introuvable", flush=True)
        return 2
    # Stopped by the test (SIGTERM), the browser is still taken down below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    profil = tempfile.mkdtemp(prefix="trelvane-cdp-")
    # In a process group of its own: "chromium" is a wrapper that starts the browser, which
    # starts its helpers, and all of them must go at the end.
    navigateur = subprocess.Popen(
        [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
         "--user-data-dir=" + profil, "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        # The browser writes the port it chose into its profile.
        fichier_port = os.path.join(profil, "DevToolsActivePort")
        limite = time.monotonic() + 30
        while not os.path.exists(fichier_port) or os.path.getsize(fichier_port) == 0:
            if time.monotonic() > limite or navigateur.poll() is not None:
                print("ERREUR le navigateur n'a pas ouvert son port de débogage", flush=True)
                return 1
            time.sleep(0.05)
        with open(fichier_port) as f:
            port = int(f.readline())
        cibles = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % port, timeout=10))
        page = next(c for c in cibles if c.get("type") == "page")
        canal = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=10)
        numero = [0]

        def commande(methode, **parametres):
            numero[0] += 1
            canal.send(json.dumps({"id": numero[0], "method": methode, "params": parametres}))
            while True:
                reponse = json.loads(canal.recv())
                if reponse.get("id") == numero[0]:
                    return reponse.get("result", {})

        def evaluer(expression):
            resultat = commande("Runtime.evaluate", returnByValue=True, expression=expression)
            return resultat.get("result", {}).get("value")

        def texte():
            return evaluer("(function(){var e=document.querySelector(%s);"
                           "return e===null?null:e.textContent;})()" % json.dumps(selecteur))

        def charger():
            commande("Page.navigate", url=adresse)
            limite = time.monotonic() + 20
            # The old page's element may still be there for a moment: the new document first.
            time.sleep(0.2)
            while texte() is None:
                if time.monotonic() > limite:
                    print("ERREUR l'élément %s n'est jamais apparu" % selecteur, flush=True)
                    return False
                time.sleep(0.05)
            # Let the page open its event stream before the test makes the change.
            time.sleep(0.5)
            print("PRET", flush=True)
            return True

        if largeur:
            commande("Emulation.setDeviceMetricsOverride", width=largeur, height=900, deviceScaleFactor=2,
                     mobile=True)
        if not charger():
            return 1
        dernier = None
        entree_ouverte = True
        fin = time.monotonic() + duree
        while time.monotonic() < fin:
            actuel = texte()
            if actuel != dernier:
                print("TEXTE " + json.dumps(actuel), flush=True)
                dernier = actuel
            if not entree_ouverte:
                time.sleep(0.05)
                continue
            pret, _, _ = select.select([sys.stdin], [], [], 0.05)
            if pret:
                ordre = sys.stdin.readline()
                if not ordre:
                    entree_ouverte = False
                    continue
                mot, _, reste = ordre.rstrip("\n").partition(" ")
                if mot == "EVALUER":
                    print("VALEUR " + json.dumps(evaluer(reste)), flush=True)
                elif mot == "CAPTURE":
                    image = commande("Page.captureScreenshot", format="png", captureBeyondViewport=True)
                    with open(reste, "wb") as f:
                        f.write(base64.b64decode(image["data"]))
                    print("CAPTURE", flush=True)
                elif mot == "RECHARGER":
                    dernier = None
                    if not charger():
                        return 1
        return 0
    finally:
        for signal_fin in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(navigateur.pid, signal_fin)
            except ProcessLookupError:
                break
            try:
                navigateur.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                pass
        # The helpers outlive the wrapper for a moment: the whole group, once more.
        try:
            os.killpg(navigateur.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        shutil.rmtree(profil, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
