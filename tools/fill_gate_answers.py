#!/usr/bin/env python3
"""Fills the ANSWER lines of a playthrough template with the gate's numbers as the seed draws them.
An ANSWER line becomes: expect field ParentalGate.answer == N, then taps of its two digits."""
import subprocess, sys, re
tmpl, out, exe = sys.argv[1], sys.argv[2], sys.argv[3]
lines = open(tmpl).read().split("\n")
while True:
    idx = next((i for i, l in enumerate(lines) if l.strip() == "ANSWER"), None)
    if idx is None: break
    probe = lines[:idx] + ["print field ParentalGate.answer"]
    open("/tmp/probe.txt", "w").write("\n".join(probe) + "\n")
    r = subprocess.run([exe, "--headless", "--script", "/tmp/probe.txt"], capture_output=True, text=True)
    last = [l for l in r.stdout.strip().split("\n") if l][-1]
    n = int(last)
    lines[idx:idx+1] = [f"expect field ParentalGate.answer == {n}",
                        f"tap ParentalGate/Panel/Key{n // 10}", f"tap ParentalGate/Panel/Key{n % 10}"]
open(out, "w").write("\n".join(lines))
