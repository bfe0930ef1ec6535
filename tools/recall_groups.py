#!/usr/bin/env python3
"""Lists the groups of cards whose English prompt admits another card's Spanish in English -> Spanish practice.

    recall_groups.py [expressions.json [recall_hints.json]]

Two cards fall in one group when a part of one prompt (split at " / ", notes and [formal] left out, case and
punctuation ignored) is a part of the other's or means the same by the table SAME_SENSE, or when examples
translate one English clause by both Spanish texts (an example's clauses are paired when the Spanish and the
English have as many). A Spanish that examples teach for a prompt but that is no card's text is listed with the
card. The hints of the second file, if given, are printed beside each card. The groups are candidates for a read,
not a verdict: a pair told apart by [formal] or a gender note is listed all the same. Last, for each card whose
prompt has a one-word part ("Floor", "To eat"), the examples that use that English word without the card's
Spanish word: noisier ("sleep well" for "Well..."), it finds the words an example teaches in passing (piso for
"floor", niños for "children").
"""
import collections
import json
import re
import sys

# Prompts a read found to mean the same, so the pass lists their cards together.
SAME_SENSE = [
    {"hello", "hi", "hi there", "hello there"},
    {"how are you", "how are things", "hows it going"},
    {"nice to meet you", "pleased to meet you"},
    {"sure", "of course", "yes of course"},
    {"what a pity", "what a shame"},
    {"good luck", "best of luck"},
    {"no problem", "no problem at all"},
    {"never mind", "it doesnt matter", "its okay"},
    {"im sorry", "i regret that"},
    {"see you later", "see you"},
    {"well", "well then"},
    {"i get it", "now i understand"},
    {"write to me", "text me", "send me a message"},
    {"later", "well talk later", "call me later"},
    {"listen", "hey"},
    {"no way", "not at all"},
    {"early"},
    {"thank you very much", "thank you so much"},
    {"congratulations"},
    {"what", "pardon me"},
    {"excuse me", "excuse me may i"},
]

CLAUSE = re.compile(r"[.,!?:;…]+|\.\.\.")


def key(text):
    """Case and punctuation ignored, as the program's prompt_key does."""
    words = re.sub(r"[^\w\s]", "", text.lower()).split()
    return " ".join(words)


def prompt_parts(english):
    bare = re.sub(r"\[formal\]|\([^)]*\)", "", english)
    return {key(part) for part in bare.split(" / ") if key(part)}


def clauses(sentence):
    return [key(part) for part in CLAUSE.split(sentence) if key(part)]


def sense(part):
    for same in SAME_SENSE:
        if part in same:
            return min(same)
    return part


def one_word_parts(english):
    words = [part.split() for part in prompt_parts(english)]
    return {w[-1] for w in words if len(w) == 1 or (len(w) == 2 and w[0] in ("the", "a", "an", "to"))}


def words_taught_in_passing(cards):
    for card in cards:
        english_words = one_word_parts(card["english"])
        stem = key(card["spanish"]).split()[-1][:4]
        uses = [es for other in cards for es, en in other["examples"]
                if english_words & set(key(en).split()) and not any(w.startswith(stem) for w in key(es).split())]
        if uses:
            print(f"{card['spanish']} = {card['english']}: {' ; '.join(uses[:3])}{' ...' if len(uses) > 3 else ''}")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "assets/expressions.json"
    cards = json.load(open(path, encoding="utf-8"))["expressions"]
    hints = json.load(open(sys.argv[2], encoding="utf-8"))["hints"] if len(sys.argv) > 2 else {}
    by_spanish = {key(c["spanish"]): c["spanish"] for c in cards}
    by_part = collections.defaultdict(set)
    for card in cards:
        for part in prompt_parts(card["english"]):
            by_part[sense(part)].add(card["spanish"])

    links = collections.defaultdict(set)
    taught = collections.defaultdict(set)
    for part, spanish in by_part.items():
        for s in spanish:
            links[s] |= spanish - {s}
    spanish_by_clause = collections.defaultdict(set)
    for card in cards:
        for es, en in card["examples"]:
            es_clauses, en_clauses = clauses(es), clauses(en)
            if len(es_clauses) == len(en_clauses):
                for es_clause, en_clause in zip(es_clauses, en_clauses):
                    spanish_by_clause[sense(en_clause)].add(es_clause)
    for en_clause, taught_spanish in spanish_by_clause.items():
        prompted = set(by_part.get(en_clause, ()))
        cards_taught = {by_spanish[s] for s in taught_spanish if s in by_spanish}
        group = prompted | cards_taught
        if len(taught_spanish) < 2 or not group:
            continue
        for s in group:
            links[s] |= group - {s}
        for s in prompted:
            taught[s] |= {t for t in taught_spanish if t not in by_spanish}

    english = {c["spanish"]: c["english"] for c in cards}
    seen = set()
    groups = []
    for start in english:
        if start in seen or not (links[start] or taught[start]):
            continue
        group, todo = set(), [start]
        while todo:
            s = todo.pop()
            if s not in group:
                group.add(s)
                todo += links[s]
        seen |= group
        groups.append(sorted(group, key=list(english).index))
    for group in groups:
        for s in group:
            extra = f"   also taught: {', '.join(sorted(taught[s]))}" if taught[s] else ""
            print(f"{s} = {english[s]}{'   [' + hints[s] + ']' if s in hints else ''}{extra}")
        print()
    print(f"{len(groups)} groups, {sum(map(len, groups))} cards", file=sys.stderr)
    print("One-word prompts used by examples without their card's word:")
    words_taught_in_passing(cards)


main()
