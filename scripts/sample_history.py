#!/usr/bin/env python3
"""Writes a history.jsonl and a progress.json of several weeks of practice into a data folder, for the README's
picture of the Progress view. Usage: sample_history.py <expressions.json> <data folder> [weeks]

The answers follow a learner who misses a day now and then, meets up to 12 new cards a day and knows most cards
that come back; the waits grow roughly as the scheduler's do. Only a picture's data: not the scheduler itself."""
import datetime
import json
import os
import random
import sys

expressions, folder = sys.argv[1], sys.argv[2]
weeks = int(sys.argv[3]) if len(sys.argv) > 3 else 7
cards = [e["spanish"] for e in json.load(open(expressions, encoding="utf-8"))["expressions"]]
rng = random.Random(7)
# The study day starts at 04:00 local time.
today = (datetime.datetime.now() - datetime.timedelta(hours=4)).date()
first = today - datetime.timedelta(days=7 * weeks - 1)
state = {}  # card -> dict of the record's fields
lines = []


def answer(card, day, known):
    record = state.get(card)
    interval = (record["due"] - record["last_review"]).days if record else 0
    stamp = datetime.datetime.combine(day, datetime.time(18, rng.randrange(60), rng.randrange(60)))
    lines.append(json.dumps({"time": stamp.strftime("%Y-%m-%dT%H:%M:%SZ"), "day": day.isoformat(), "card": card,
                             "direction": "spanish_to_english", "answer": "know_it" if known else "not_yet",
                             "interval": interval}, ensure_ascii=False))
    if record is None:
        record = state[card] = {"stability": 2.3 if known else 0.4, "difficulty": 5.0, "answers": 0, "misses": 0,
                                "introduced": day}
    elif known:
        record["stability"] *= 2.2 + rng.random() * 1.6 if record["last_answer"] else 1.0
    else:
        record["stability"] = max(0.4, record["stability"] * 0.3)
    record["answers"] += 1
    record["misses"] += 0 if known else 1
    record["last_review"], record["last_answer"] = day, known
    wait = max(1, round(record["stability"])) if known else 0
    record["due"] = day + datetime.timedelta(days=min(wait, 365))


next_new = 0
day = first
while day <= today:
    # A day missed now and then, but not in the last ten: the days in a row.
    if (today - day).days < 10 or rng.random() > 0.15:
        due = [c for c, r in state.items() if r["due"] <= day]
        for card in due:
            known = rng.random() < 0.88
            answer(card, day, known)
            if not known:
                answer(card, day, True)
        for _ in range(rng.randrange(6, 13) if day < today else 5):
            if next_new < len(cards):
                known = rng.random() < 0.7
                answer(cards[next_new], day, known)
                if not known:
                    answer(cards[next_new], day, True)
                next_new += 1
    day += datetime.timedelta(days=1)

progress = {}
for card, r in state.items():
    progress[card] = {"spanish_to_english": {
        "answers": r["answers"], "misses": r["misses"], "due": r["due"].isoformat(),
        "introduced": r["introduced"].isoformat(), "stability": round(r["stability"], 4), "difficulty": r["difficulty"],
        "last_review": r["last_review"].isoformat(), "last_answer": "know_it" if r["last_answer"] else "not_yet"}}
with open(os.path.join(folder, "history.jsonl"), "w", encoding="utf-8") as out:
    out.write("".join(line + "\n" for line in lines))
with open(os.path.join(folder, "progress.json"), "w", encoding="utf-8") as out:
    json.dump(progress, out, ensure_ascii=False, indent=2)
