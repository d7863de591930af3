// The help pages and the six end-of-episode articles, in the page mark-up of
// the article viewer: ^P starts a page, ^E ends the article, ^C sets the
// text colour (two hex digits), ^G places a picture the text flows around,
// ^T shows a picture after a pause, ^L moves the pen, ^> moves it to the
// middle of the page, ^B clears a box to the page colour and ^; is a comment.
// A paragraph is one line: the viewer wraps words itself. A command never
// follows a word directly ("word ^C00", not "word^C00"): the viewer takes
// every character above a space, a caret too, as part of the word.
//
// Pictures by chunk number: 3 the hero, 4 a rifleman, 5 a hound, 6 a gunner,
// 7 a marksman, 8 a striker, 9 treasure, 10 food and a medkit, 11 the keys,
// 12 the guns, 13 the keep by night, 14 a map, 15 a lift door, 16 a shield,
// 42..47 the episode pictures, 121 and 143 the status-bar face at rest and
// grinning. Colours: 00 black, 29 dark red (headings), 98 dark blue, 68
// dark green.
#include "mkdata/texts/texts.h"

namespace stock {

std::string BuildHelpArticle() {
    return R"(^P
^; Help pages, shown from the menu's "Read This!" and F1.
^G 16 240 3
^C29HOW TO PLAY ^C00
You are alone inside the enemy's walls with a pistol and eight bullets. Every floor ends at a lift: find it, throw its switch and ride up.

^C98Moving about ^C00
The arrow keys walk and turn. Hold Shift to run, Alt to step sideways. Space opens doors, throws switches and takes what lies on tables. A locked door opens only for its key.
^C68A lift switch works when you face it from the east or the west. ^C00
^P
^G 16 16 12
^C29FIGHTING ^C00
Ctrl fires the weapon in hand; 1 to 4 choose the knife, the pistol, the machine gun and the gatling gun.
^L 66 16
The knife needs no bullets but reaches only an arm's length. Hold Ctrl with the machine gun or the gatling gun and they keep firing; the gatling gun eats belts of its own.
Guards who have not seen you yet take double harm. A shot is heard in every room an open door joins to yours; guards lying in wait react only to what they see.
^P
^C29WHAT YOU FIND ^C00
^G 26 208 9
Treasure of every kind is worth points, and points earn extra lives.
^L 86 16
^G 86 16 10
Food and medkits restore health. Clips, boxes and belts restore ammunition; enemies drop what they carried.
^G 136 240 11
^L 146 16
Keys open the doors of their colour.
^P
^C29WHO YOU FACE ^C00
^G 24 16 4
^G 24 240 8
Riflemen are the common guard, slow to react.
Strikers in blue berets move and fire far faster.
^L 96 16
^G 96 16 6
^G 96 240 7
Gunners in armour fire bursts of four. Marksmen in green hoods fire twice and never call out.
^P
^C29WHO YOU FACE ^C00
^G 26 240 5
Hounds run fast and bite hard, but a closed door stops them.
The dead walk in some deep places. Nothing you carry hurts them: keep out of their reach.
^L 106 16
Every episode ends with its master: a warlord, a machine of war, a grenadier and his flamers, an overseer, a rocketeer, a bombardier. None falls to a single clip.
^P
^C29SECRETS ^C00
^G 16 240 15
Some walls are loose: face one, press Space, and it slides away. Books lying about hint at the nearest one.
A forgotten lift on some floors leads to a secret floor.
Each floor counts kills, secrets and treasure: all three complete are worth a bonus.
^B 126 16 200 30
^T 120 272 143 35
^L 136 16
^C68Good hunting. ^C00
^P
^C29KEYS ^C00
Esc ^>the menu
F1 ^>these pages
F2 ^>save the game
F3 ^>load a game
F4 ^>sound
F5 ^>size of the view
F6 ^>controls
F7 ^>end the game
F8 ^>quick save
F9 ^>quick load
F10 ^>quit
Pause ^>pause
Tab ^>status over a full view
^E
)";
}

std::array<std::string, 6> BuildEpisodeArticles() {
    std::array<std::string, 6> a;
    a[0] = R"(^P
^; Episode 1 ends: the keep falls.
^G 16 16 13
^C29THE KEEP ^C00
The warlord lies among the pillars of his hall, and his key turned in the gate behind it. Beyond the gate the night is cold and the hills are dark.
^L 96 16

You were sent to find where the garrison's orders come from. The warlord's papers answer it: a bunker cut into the hills to the north, where every convoy of the last year has gone.
^P
^G 16 240 42
^C29WHAT NEXT ^C00
The bunker gate is watched day and night, but its old service lift is not, if the papers are right.

Rest while you can. In the morning you go underground.
^T 110 144 121 70
^E
)";
    a[1] = R"(^P
^; Episode 2 ends: the colossus falls.
^G 16 240 15
^C29THE BUNKER ^C00
The colossus is scrap, its second skin and all. The laboratories will build no more of them: their plans burned with the vault.

Among the ashes one sheet survived, stamped with a foundry's mark and an ore train's timetable.
^P
^G 16 16 43
^C29WHAT NEXT ^C00
The ore comes from the mines below the mountain, and the foundry that casts the enemy's shells stands at their foot.
^L 66 16

Follow the rails down.
^E
)";
    a[2] = R"(^P
^; Episode 3 ends: the grenadier falls.
^G 16 240 6
^C29THE MINES ^C00
The grenadier will throw no more shells, and his flamers have burned out. The furnaces of the foundry go cold one by one.

The foreman's ledger lists where the last castings went: up the mountain road, to the fortress above the snow line.
^P
^G 16 16 44
^C29WHAT NEXT ^C00
The road climbs through the pass. It will be cold.
^E
)";
    a[3] = R"(^P
^; Episode 4 ends: the overseer falls.
^G 16 16 14
^C29THE FORTRESS ^C00
The overseer has fallen, and the key he carried opened the road down the far side of the mountain.
^L 96 16

His map shows a harbour on the coast: ships load there under cover of rain, and none of them sail on any honest business.
^P
^G 16 240 45
^C29WHAT NEXT ^C00
Down to the sea, then, and into the harbour town.
^E
)";
    a[4] = R"(^P
^; Episode 5 ends: the rocketeer falls.
^G 16 216 9
^C29THE HARBOUR ^C00
The rocketeer's last rocket went wide. In the smugglers' strongroom lay the harbour's takings, and a pass to the citadel where all of it was going.

^C98The citadel ^C00 stands on the cliffs above the town. Whoever sits there has been paying for everything you have fought.
^P
^G 16 16 46
^C29WHAT NEXT ^C00
One last climb.
^E
)";
    a[5] = R"(^P
^; Episode 6 ends: the bombardier falls, and the game is won.
^G 16 16 3
^C29THE CITADEL ^C00
The bombardier is dead, and with him the last of those who gave the orders. The citadel's guns are silent; from its towers you can see the harbour, the mountain and, far off, the keep where it began.
^L 96 16

Somebody will write this down one day, and get most of it wrong.
^P
^G 16 240 16
^C29THE END ^C00
Thank you for playing. Try the floors again on a harder setting, and look for the secret floors you missed.
^L 96 16
^T 96 144 143 70
^E
)";
    return a;
}

}  // namespace stock
