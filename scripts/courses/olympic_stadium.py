"""S1: the 400 m stadium with seven computer runners, the default first
scene. Its scene file is kept by hand (content/scenes/S1_OlympicStadium.json,
with the OlympicStadium prefab), so this module only gives its place in the
build list."""
from scenegen.build_list import Card, Entry

ENTRY = Entry(index=1, name="S1_OlympicStadium",
              title="奥林匹克体育场", card=Card(ground="#3f8f3a", track="#c0392b"),
              about="a 400 m stadium track; the default first scene")
