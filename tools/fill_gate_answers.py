#!/usr/bin/env python3
"""Writes a playthrough from its template, putting in the grown-up gate's answers as the seed draws them.

Each line reading ANSWER becomes `expect field ParentalGate.answer == N` and the taps of N's two digits.
The numbers depend on every random pick before them, so a template is played up to each ANSWER in turn.

    tools/fill_gate_answers.py tests/playthroughs/grownups_gate.tmpl tests/playthroughs/grownups_gate.txt \
        build/debug/cradlecare
"""
import subprocess
import sys
import tempfile

if len(sys.argv) != 4:
    sys.exit("usage: fill_gate_answers.py TEMPLATE OUTPUT CRADLECARE")
template, output, game = sys.argv[1:]
lines = open(template, encoding="utf-8").read().split("\n")
while True:
    at = next((i for i, line in enumerate(lines) if line.strip() == "ANSWER"), None)
    if at is None:
        break
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as probe:
        probe.write("\n".join(lines[:at] + ["print field ParentalGate.answer"]) + "\n")
        probe.flush()
        run = subprocess.run([game, "--headless", "--script", probe.name], capture_output=True, text=True)
    said = [line for line in run.stdout.split("\n") if line.strip()]
    if run.returncode != 0 or not said or not said[-1].isdigit():
        sys.exit(f"line {at + 1}: the play up to this ANSWER did not end at an open gate:\n"
                 + run.stdout + run.stderr)
    n = int(said[-1])
    lines[at:at + 1] = [f"expect field ParentalGate.answer == {n}",
                        f"tap ParentalGate/Panel/Key{n // 10}", f"tap ParentalGate/Panel/Key{n % 10}"]
open(output, "w", encoding="utf-8").write("\n".join(lines))
