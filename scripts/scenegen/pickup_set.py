"""What the boat's and the runner's pickup templates share: six inactive
looks in buttonIndex order, each spinning about its own origin (BuffRotate),
held by one prefab that a scene places once; whoever copies them (the route
follower, the runner course's manager) links the six by their paths."""
from .objects import Piece, obj


class PickupSet:
    def __init__(self, prefab, instance_name, names, spin, comment, look):
        """`look(index)` gives the children of look `index`, named names[index]."""
        self.names = names
        self.instance_name = instance_name
        self.piece = Piece(prefab, obj(prefab, children=[self._look(k, spin, look) for k in range(len(names))]),
                           comment)

    def _look(self, index, spin, look):
        return obj(self.names[index], active=False,
                   comps=[{"type": "BuffRotate", "rotationSpeed": spin, "buttonIndex": index}], children=look(index))

    def instance(self, name=None):
        return {"prefab": self.piece.name, "name": name or self.instance_name}

    def links(self, name=None):
        """The six templates' paths in buttonIndex order."""
        return ["%s/%s" % (name or self.instance_name, n) for n in self.names]
