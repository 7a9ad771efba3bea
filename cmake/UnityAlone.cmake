# Files the unity build (VELMORA_UNITY) compiles on their own, relative to
# the checkout's top, each with the reason.
set(VELMORA_UNITY_ALONE
  # Each stage factory takes the address of its creator template
  # `createBasicInstance`, which the other factories' headers define for
  # their own types too: in one batch the name is an overload set and does
  # not turn into a creator.
  game/bullets/GVBulletFactory.cpp
  game/modifiers/GVModifierFactory.cpp
  game/objects/GVCommonObjectFactory.cpp
  game/skillcore/GVSkillFactory.cpp
  game/towers/GVTowerFactory.cpp
  game/units/GVUnitFactory.cpp
)
