"""The skeleton of a boat course: river tile templates laid without end by
RoadMapManager, the pickup templates, the player's boat carried by the route
follower, the power-up screen with its twelve buttons and the workout
screen. A course module gives its river, its tiles' shapes and scenery."""
from . import endless, pickups, powerup_screen
from .kayak import PADDLER_ANIMATOR, player_boat
from .objects import obj
from .tiles import route_points, template_paths, tile

TILES = "RoadTiles"
ROUTE_Y = 0.0  # the water's surface: the boat's origin rides on it


def river_tile(river, name, path, rng, scenery, w=None, route_offset=None, ripples=26, reeds=55,
               reed_color="#8aa04a", bank_colors=None):
    """A tile template: the river along `path`, its route down the middle
    (moved sideways by route_offset(s)), reeds and ripples, and what
    scenery(route) gives (the route as points, to keep things clear of it)."""
    route = route_points(path, ROUTE_Y, offset=route_offset)
    parts = river.bands(path, w, bank_colors)
    parts.append(river.ripples(path, rng, ripples, w))
    if reeds:
        parts.append(river.reeds(path, rng, [path.point(0)] + route, w, reeds, reed_color))
    parts.append(obj("Scenery", children=scenery([path.point(0)] + route)))
    return tile(TILES, name, path, parts, route)


def boat_scene(name, comment, templates, light, sky, ground):
    """templates: the tile objects made by river_tile; light: the
    Directional Light; sky: (top, horizon) colours; ground: the colour of
    the ground that travels with the boat."""
    tiles = obj(TILES, children=templates)
    screen = powerup_screen.instance(boat=True, buff_items=pickups.SET.links(), kayak="PlayerBoat/pht皮划艇",
                                     player="PlayerBoat", follower="PlayerBoat#RoadPointMove")
    objs = [light, tiles, pickups.SET.instance(), player_boat(sky[0], sky[1], ground)]
    objs += endless.route_follower_skeleton("PlayerBoat", template_paths(TILES, [t["name"] for t in templates]),
                                            PADDLER_ANIMATOR)
    return endless.scene(name, comment, objs, "DollyCart1#CharacterControl", screen, kayak=True)
