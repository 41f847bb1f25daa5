"""How the player's vehicles drive, for the world generator: the bodies and controller settings
of the five cars and of the lifter truck of the storm levels. The controller's own defaults
(addons/vehicle/CarController.h) are a road car's; only what differs is written here.
"""

# The cars: 1,200 kg with the centre of mass low between the axles (0.2 m above the origin,
# which rides about 0.2 m above the road), so a tight turn at parking speeds leans them little.
CAR_BODY = {"mass": 1200, "angularDrag": 0.3, "centerOfMass": [0, 0.2, 0.1]}

# The lifter truck: 5.2 t and 13 m long. It pulls away and turns its wheels slowly and lets
# them come back slowly, creeps slower, backs up slower and leans on stiffer bars, so it feels
# as heavy as it looks.
TRUCK_HANDLING = {
    "maxMotorForce": 21000, "maxBrakeForce": 30000, "maxReverseForce": 14000,
    "topSpeed": 70, "reverseSpeed": 8,
    "maxSteerAngle": 32, "highSpeedSteerAngle": 10, "fullLockSpeed": 6,
    "steerSpeed": 1.0, "steerReturnSpeed": 2.0,
    "creepSpeed": 4, "antiRollStiffness": 30,
}
